## -*- texinfo -*-
## @deftypefn  {} {@var{h} =} actxcontrol (@var{progid})
## @deftypefnx {} {@var{h} =} actxcontrol (@var{progid}, [@var{x} @var{y} @var{w} @var{h}])
## Create a Velmora control by its ProgID through the control's class factory.
##
## @var{progid} is the registered ProgID, @qcode{"VELMORA.VelmoraCtrl.1"}.
## The optional position gives the control window's place and size in pixels
## (default @code{[20 20 640 480]}).  The control shows in a window when an
## X display is available (@env{DISPLAY}) and runs headless otherwise, where
## @code{velmora_snapshot} and @code{velmora_input} see and operate it.
##
## The result is a handle object with the ten methods of the control:
##
## @example
## h = actxcontrol ('VELMORA.VelmoraCtrl.1', [100 100 640 480]);
## h.addIC2Container ('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1');
## h.setICValue (12, 0, 40);
## v = h.getICValue (12, 0);
## invoke (h, 'setICValue', 12, 0, 50);
## delete (h);
## @end example
##
## An unknown ProgID is an error naming it.  Several controls may exist at
## once; every method of a deleted control is an error.
## @seealso{VelmoraControl, velmora_snapshot, velmora_input, velmora_run}
## @end deftypefn

function h = actxcontrol (progid, position)
  if (nargin < 1 || nargin > 2)
    print_usage ();
  endif
  if (nargin < 2)
    position = [20 20 640 480];
  endif
  h = VelmoraControl (progid, position);
endfunction
