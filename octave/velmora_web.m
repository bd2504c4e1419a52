function [url, viewUrl] = velmora_web(h, varargin)
% velmora_web  Serve a control's panel to web browsers.
%   url = velmora_web(h) serves the panel of control h and returns the
%   address of its page, which shows the panel live and operates it as the
%   local display does. The address holds a secret token: give it only to
%   those who may operate the panel.
%   [url, viewUrl] = velmora_web(h) also returns the address of a page that
%   shows the panel but cannot operate it.
%   velmora_web(h, address) listens at address ('host:port', the host a
%   literal address; port 0 picks a free one) when nothing listens yet. By
%   default the panels are served at VELMORA_WEB of the environment, else at
%   127.0.0.1 on a free port: only this machine can reach them.
%   velmora_web(h, address, 'Certificate', certFile, 'Key', keyFile) serves
%   over TLS (https and wss) with that certificate and private key (PEM
%   files); VELMORA_WEB_CERT and VELMORA_WEB_KEY of the environment do the
%   same. Behind a TLS-ending reverse proxy, VELMORA_WEB_ORIGIN names the
%   public origin (https://host[:port]) instead.
%   velmora_web(h, 'off') stops serving h and closes its pages.
%
%   The pages stay live while the script calls the control's methods, waits
%   in velmora_run, or sits at the prompt.
%
%   See also actxcontrol, velmora_run.
  if nargin < 1 || nargin > 6
    error('Velmora:usage', 'Usage: url = velmora_web(h), velmora_web(h, address[, ''Certificate'', file, ''Key'', file]), velmora_web(h, ''off'')');
  end
  [url, viewUrl] = velmora_mex('web', velmora_handle(h, 'velmora_web'), varargin{:});
end
