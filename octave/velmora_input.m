## -*- texinfo -*-
## @deftypefn  {} {} velmora_input (@var{h}, @var{kind}, @var{x}, @var{y})
## @deftypefnx {} {} velmora_input (@var{h}, @var{kind}, @var{x}, @var{y}, @var{extra})
## Synthetic input at client point (@var{x}, @var{y}) of control @var{h},
## routed as a real event: the window under the point gets it (window regions
## and z-order honoured), or the window that has captured the mouse.
##
## @var{kind} is one of:
## @table @code
## @item 'lbuttondown', 'lbuttonup', 'mousemove', 'lbuttondblclk', 'rbuttondown'
## a single mouse event at the point;
## @item 'click'
## button down and up at the point;
## @item 'drag'
## button down at the point, moves to @var{extra} = [@var{x2} @var{y2}], up there;
## @item 'text'
## the characters of @var{extra} typed into the window that has the focus;
## @item 'key'
## the key named by @var{extra}: 'return', 'tab', 'escape', 'backspace',
## 'delete', 'left', 'right', 'up', 'down', 'home', 'end', 'space'.
## @end table
##
## The events are handled before the function returns; commands that the ICs
## run happen in the base workspace as with a real click.
## @seealso{velmora_snapshot, velmora_respond, velmora_tooltip}
## @end deftypefn

function velmora_input (h, kind, x, y, extra)
  if (nargin < 4 || nargin > 5)
    print_usage ();
  endif
  handle = velmora_handle (h, "velmora_input");
  if (nargin < 5)
    velmora_mex ("input", handle, kind, x, y);
  else
    velmora_mex ("input", handle, kind, x, y, extra);
  endif
endfunction
