function varargout = velmora_mex(varargin)
% velmora_mex  The gateway of the Velmora control: the compiled module that
% actxcontrol, the control's methods and the automation functions call.
%
%   Scripts do not call it themselves, with one exception:
%   velmora_mex('describe') is the description of every instrument kind,
%   and velmora_mex('describe', kind) of one (a type key, ASCII case
%   ignored), as JSON text; jsondecode makes a struct of it with the fields
%   key, summary, command, parameters (p1, p2, ...: layout, codec,
%   description and fields, each field with name, type, default, min, max,
%   separator, choices, range and description), channels, menus, example
%   and keys. An unknown kind is an error Velmora:unknownKind.
%
%   This file only carries its help: where velmora_mex.mex sits beside it
%   (or earlier on the path), the module runs instead.
%
%   See also velmora, actxcontrol.
  varargout = cell(1, max(1, nargout));
  error('Velmora:noModule', ['velmora_mex: the compiled module velmora_mex.mex is missing; ' ...
        'build it (scripts/build) or install the package again']);
end
