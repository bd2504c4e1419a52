classdef VelmoraControl < handle
  % VelmoraControl  A Velmora control, as made by actxcontrol.
  %
  %   h = actxcontrol('VELMORA.VelmoraCtrl.1', [x y w h]) makes one.
  %
  %   Methods, called as h.name(...), name(h, ...) or invoke(h, 'name', ...):
  %
  %     r  = addIC2Container(ICName, id, p1, ..., p8)
  %          Add an IC of type ICName at child id id; trailing parameter
  %          strings may be omitted (they are then empty). Returns 0.
  %     v  = getICValue(id, m)          r = setICValue(id, m, v)
  %     s  = getICString(id, m)         r = setICString(id, m, s)
  %     n  = getICArraySize(id, m)
  %     x0 = getICArrayX0(id, m)        dt = getICArrayDT(id, m)
  %     r  = getICArray(id, m, len, name)
  %          Write up to len values of channel m into the base-workspace
  %          variable name (as many as it has columns).
  %     r  = setICArray(id, m, len, name, dt, x0)
  %          Give channel m len values read from the base-workspace
  %          variable name.
  %
  %   Integer arguments (id, m, len) are real numeric scalars, rounded to
  %   the nearest integer as an OLE automation call converts them; strings
  %   are char row vectors. A wrong argument is an error naming the method
  %   and the argument. delete(h) destroys the control; isvalid(h) tells
  %   whether it still exists. Once the user has closed the control's
  %   window, isvalid(h) is false and every method raises Velmora:closed
  %   (delete(h) still frees it, also right after clear functions).
  %
  %   See also actxcontrol, invoke, velmora.

  properties (SetAccess = private, Hidden)
    % The gateway's number of the control (0 until it is made); numbers are
    % never reused, so a deleted control's number stays unknown to it.
    Handle = 0;
  end

  properties (SetAccess = private)
    ProgID = '';
  end

  methods

    function obj = VelmoraControl(progid, position)
      if nargin < 2
        position = [20 20 640 480];
      end
      obj.Handle = velmora_mex('create', progid, position);
      obj.ProgID = progid;
    end

    % The ten methods pass their object and arguments unchanged to the
    % gateway, which checks them: the path from a script to the control
    % stays one call.
    function r = addIC2Container(obj, varargin)
      r = velmora_mex(1, obj, varargin);
    end

    function r = getICValue(obj, varargin)
      r = velmora_mex(2, obj, varargin);
    end

    function r = setICValue(obj, varargin)
      r = velmora_mex(3, obj, varargin);
    end

    function r = getICString(obj, varargin)
      r = velmora_mex(4, obj, varargin);
    end

    function r = setICString(obj, varargin)
      r = velmora_mex(5, obj, varargin);
    end

    function r = getICArraySize(obj, varargin)
      r = velmora_mex(6, obj, varargin);
    end

    function r = getICArrayX0(obj, varargin)
      r = velmora_mex(7, obj, varargin);
    end

    function r = getICArrayDT(obj, varargin)
      r = velmora_mex(8, obj, varargin);
    end

    function r = getICArray(obj, varargin)
      r = velmora_mex(9, obj, varargin);
    end

    function r = setICArray(obj, varargin)
      r = velmora_mex(10, obj, varargin);
    end

    function varargout = invoke(obj, varargin)
      % invoke(h) lists the methods; invoke(h, name, args...) calls one.
      if numel(varargin) == 0
        list = velmora_mex('methods');
        if nargout > 0
          varargout{1} = list;
        else
          fprintf('%s\n', list{:});
        end
        return;
      end
      varargout{1} = velmora_mex('invoke', obj.Handle, varargin{:});
    end

    % isvalid(h) is not a method here: MATLAB's handle class seals it (and
    % answers it itself); Octave finds the function isvalid.m beside this
    % class.

    function delete(obj)
      % Called by delete(h) and again when the last reference goes: the
      % gateway destroys the control at the first call and ignores the
      % others. Handle is not written here: after clear functions the class
      % is loaded anew, and the new class may not set the private property
      % of an object made by the old one.
      try
        velmora_mex('delete', obj.Handle);
      catch
        % At exit the gateway may already have destroyed every control.
      end
    end

    function disp(obj)
      if obj.Handle ~= 0 && velmora_mex('isvalid', obj.Handle)
        fprintf('  Velmora control %d (%s)\n', obj.Handle, obj.ProgID);
      else
        fprintf('  deleted Velmora control\n');
      end
    end

  end

end
