% The web view from a script: velmora_web serves a control at an address
% with a token, the page is answered while the script waits, 'off' stops
% it, and VELMORA_WEB serves every control and prints its address.

h = new_control(320, 200);
h.addIC2Container('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1');
[url, viewUrl] = velmora_web(h);
assert(~isempty(regexp(url, '^http://127\.0\.0\.1:\d+/[0-9a-f]{64}/$', 'once')), url);
assert(~isempty(regexp(viewUrl, '^http://127\.0\.0\.1:\d+/[0-9a-f]{64}/$', 'once')), viewUrl);
assert(~strcmp(url, viewUrl));
assert(strcmp(velmora_web(h), url));  % one control, one address
expect_error(@() velmora_web(h, 'example.com:80'), 'not an address');
expect_error(@() velmora_web(h, '127.0.0.1:1'), 'already served');
expect_error(@() velmora_web(42), 'Velmora control');

% The page is answered while the script waits in velmora_run.
page = fetch_while_running(h, url);
assert(~isempty(strfind(page, 'velmora.js')), page);
assert(~isempty(strfind(fetch_while_running(h, [url 'velmora.js']), 'WebSocket')));
% ... and while it sits in pause.
out = [tempname() '.txt'];
helper = fullfile(fileparts(which('fetch_while_running')), 'fetch_page.py');
system(sprintf('/usr/bin/python3 %s %s %s &', helper, url, out));
for i = 1:80
  pause(0.25);
  if exist(out, 'file')
    break;
  end
end
assert(~isempty(strfind(fileread(out), 'velmora.js')), 'no page while the script paused');
delete(out);
velmora_web(h, 'off');
assert(strcmp(fetch_while_running(h, url), 'status 403'));
% Served again, under new tokens.
again = velmora_web(h);
assert(~strcmp(again, url));
delete(h);

% VELMORA_WEB serves every control of a process and prints its address.
octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
script = sprintf('addpath(''%s''); h = actxcontrol(''VELMORA.VelmoraCtrl.1''); g = actxcontrol(''VELMORA.VelmoraCtrl.1''); delete(h); delete(g);', ...
                 fileparts(which('velmora_web')));
[status, text] = system(sprintf('VELMORA_WEB=127.0.0.1:0 %s --no-gui --no-init-file --quiet --no-history --eval "%s" 2>&1', octave, script));
assert(status == 0, text);
assert(~isempty(regexp(text, 'control 1 is served at http://127\.0\.0\.1:\d+/[0-9a-f]{64}/ \(view only: ', 'once')), text);
assert(~isempty(regexp(text, 'control 2 is served at http://127\.0\.0\.1:\d+/[0-9a-f]{64}/', 'once')), text);
% A bad address is reported once and the controls work without the view.
[status, text] = system(sprintf('VELMORA_WEB=nowhere %s --no-gui --no-init-file --quiet --no-history --eval "%s" 2>&1', octave, script));
assert(status == 0, text);
assert(numel(strfind(text, 'VELMORA_WEB=nowhere: not an address')) == 1, text);
