## -*- texinfo -*-
## @deftypefn {} {@var{h} =} VelmoraControl (@var{progid}, [@var{x} @var{y} @var{w} @var{h}])
## A Velmora control, as made by @code{actxcontrol}.
##
## Methods, called as @code{h.name (@dots{})}, @code{name (h, @dots{})} or
## @code{invoke (h, 'name', @dots{})}:
##
## @table @code
## @item r = addIC2Container (ICName, id, p1, @dots{}, p8)
## Add an IC of type @var{ICName} at child id @var{id}; trailing parameter
## strings may be omitted (they are then empty).  Returns 0.
## @item v = getICValue (id, m)
## @itemx r = setICValue (id, m, v)
## @item s = getICString (id, m)
## @itemx r = setICString (id, m, s)
## @item n = getICArraySize (id, m)
## @itemx x0 = getICArrayX0 (id, m)
## @itemx dt = getICArrayDT (id, m)
## @item r = getICArray (id, m, len, name)
## Write up to @var{len} values of channel @var{m} into the base-workspace
## variable @var{name} (as many as it has columns).
## @item r = setICArray (id, m, len, name, dt, x0)
## Give channel @var{m} @var{len} values read from the base-workspace
## variable @var{name}.
## @end table
##
## Integer arguments (@var{id}, @var{m}, @var{len}) are real numeric scalars,
## rounded to the nearest integer as an OLE automation call converts them;
## strings are char row vectors.  A wrong argument is an error naming the
## method and the argument.  @code{delete (h)} destroys the control;
## @code{isvalid (h)} tells whether it still exists.
## @seealso{actxcontrol, invoke}
## @end deftypefn

classdef VelmoraControl < handle

  properties (SetAccess = private, Hidden)
    ## The gateway's number of the control (0 until it is made); numbers are
    ## never reused, so a deleted control's number stays unknown to it.
    Handle = 0;
  endproperties

  properties (SetAccess = private)
    ProgID = "";
  endproperties

  methods

    function obj = VelmoraControl (progid, position)
      if (nargin < 2)
        position = [20 20 640 480];
      endif
      obj.Handle = velmora_mex ("create", progid, position);
      obj.ProgID = progid;
    endfunction

    ## The ten methods pass their object and arguments unchanged to the
    ## gateway, which checks them: the path from a script to the control
    ## stays one call.
    function r = addIC2Container (obj, varargin)
      r = velmora_mex (1, obj, varargin);
    endfunction

    function r = getICValue (obj, varargin)
      r = velmora_mex (2, obj, varargin);
    endfunction

    function r = setICValue (obj, varargin)
      r = velmora_mex (3, obj, varargin);
    endfunction

    function r = getICString (obj, varargin)
      r = velmora_mex (4, obj, varargin);
    endfunction

    function r = setICString (obj, varargin)
      r = velmora_mex (5, obj, varargin);
    endfunction

    function r = getICArraySize (obj, varargin)
      r = velmora_mex (6, obj, varargin);
    endfunction

    function r = getICArrayX0 (obj, varargin)
      r = velmora_mex (7, obj, varargin);
    endfunction

    function r = getICArrayDT (obj, varargin)
      r = velmora_mex (8, obj, varargin);
    endfunction

    function r = getICArray (obj, varargin)
      r = velmora_mex (9, obj, varargin);
    endfunction

    function r = setICArray (obj, varargin)
      r = velmora_mex (10, obj, varargin);
    endfunction

    function varargout = invoke (obj, varargin)
      ## invoke (h) lists the methods; invoke (h, name, args...) calls one.
      if (numel (varargin) == 0)
        list = velmora_mex ("methods");
        if (nargout > 0)
          varargout{1} = list;
        else
          printf ("%s\n", list{:});
        endif
        return;
      endif
      varargout{1} = velmora_mex ("invoke", obj.Handle, varargin{:});
    endfunction

    function tf = isvalid (obj)
      tf = obj.Handle != 0 && velmora_mex ("isvalid", obj.Handle);
    endfunction

    function delete (obj)
      ## Called by delete (h) and again when the last reference goes: the
      ## gateway destroys the control at the first call and ignores the
      ## others.  Handle is not written here: after clear functions the
      ## object's class is loaded anew, and the new class may not set the
      ## private property of an object made by the old one.
      try
        velmora_mex ("delete", obj.Handle);
      catch
        ## At exit the gateway may already have destroyed every control.
      end_try_catch
    endfunction

    function disp (obj)
      if (obj.Handle != 0 && velmora_mex ("isvalid", obj.Handle))
        printf ("  Velmora control %d (%s)\n", obj.Handle, obj.ProgID);
      else
        printf ("  deleted Velmora control\n");
      endif
    endfunction

  endmethods

endclassdef
