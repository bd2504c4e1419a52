function text = fetch_while_running(h, url)
% fetch_while_running  Fetch url in another process (fetch_page.py) while
% the script waits in velmora_run; the body, or 'status N' for an HTTP error.
  here = fileparts(mfilename('fullpath'));
  out = [tempname() '.txt'];
  system(sprintf('/usr/bin/python3 %s %s %s &', fullfile(here, 'fetch_page.py'), url, out));
  t0 = tic;
  while ~exist(out, 'file')
    velmora_run(h, 0.1);
    if toc(t0) > 20
      error('fetch_while_running: no answer from %s', url);
    end
  end
  text = fileread(out);
  delete(out);
end
