function varargout = velmora_mex(varargin)
% velmora_mex  The gateway of the Velmora control: the compiled module that
% actxcontrol, the control's methods and the automation functions call.
%
%   Scripts do not call it themselves. This file only carries its help:
%   where velmora_mex.mex sits beside it (or earlier on the path), the
%   module runs instead.
%
%   See also velmora, actxcontrol.
  varargout = cell(1, max(1, nargout));
  error('Velmora:noModule', ['velmora_mex: the compiled module velmora_mex.mex is missing; ' ...
        'build it (scripts/build) or install the package again']);
end
