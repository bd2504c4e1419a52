% velmora_web over its own TLS: 'Certificate' and 'Key' (PEM files) serve
% the panel at https addresses; files that cannot be used, half a pair and
% unknown options are refused; then the page is fetched over https.

h = new_control(320, 200);
h.addIC2Container('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1');
folder = tempname();
mkdir(folder);
cert = fullfile(folder, 'cert.pem');
key = fullfile(folder, 'key.pem');
[status, out] = system(sprintf(['openssl req -x509 -newkey rsa:2048 -nodes -days 1 ' ...
                                '-subj /CN=127.0.0.1 -keyout %s -out %s 2>&1'], key, cert));
assert(status == 0, out);

expect_error(@() velmora_web(h, '127.0.0.1:0', 'Certificate', cert), 'both');
expect_error(@() velmora_web(h, '127.0.0.1:0', 'Certificate', cert, 'Colour', key), 'unknown option');
expect_error(@() velmora_web(h, '127.0.0.1:0', 'Certificate', cert, 'Key', ''), 'both');
expect_error(@() velmora_web(h, '127.0.0.1:0', 'Certificate', cert, 'Key', [key '.none']), ...
             'cannot use the key');
expect_error(@() velmora_web(h, '127.0.0.1:0', 'Certificate', key, 'Key', key), ...
             'cannot use the certificate');

url = velmora_web(h, '127.0.0.1:0', 'Certificate', cert, 'Key', key);
assert(~isempty(regexp(url, '^https://127\.0\.0\.1:\d+/[0-9a-f]{64}/$', 'once')), url);
page = fetch_while_running(h, url);
assert(~isempty(strfind(page, 'velmora.js')), page);
% Plain http at the same address gets no page.
plain = fetch_while_running(h, strrep(url, 'https://', 'http://'));
assert(isempty(strfind(plain, 'velmora.js')), plain);

delete(h);
confirm_recursive_rmdir(false, 'local');
rmdir(folder, 's');
