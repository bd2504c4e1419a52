## setICArray of 1e3 and 1e5 samples from a script into a WaveForm that shows
## them all (mode 1, N = the count), the best of several rounds of 20 calls.
## Run: octave --no-gui --no-init-file bench/octave_setarray.m [build/octave]
## (VELMORA_RETENTION=0 in the environment gives the figures with kept
## pictures and merged traces off.)
1;
args = argv ();
dir = "build/octave";
if (numel (args) >= 1 && ! isempty (args{end}) && exist (args{end}, "dir"))
  dir = args{end};
endif
addpath (dir);
setenv ("DISPLAY", "");

h = actxcontrol ("VELMORA.VelmoraCtrl.1", [0 0 640 480]);
calls = 20;
rounds = 10;
printf ("%-40s %10s\n", "setICArray, samples shown whole", "ms/call");
for n = [1e3 1e5]
  id = 20 + log10 (n);
  h.addIC2Container ("WaveForm", id, "10,10,305,200", sprintf ("40,1,%d,15,1,9", n), "0,100");
  w = 50 + 40 * sin ((1:n) * 0.001) + mod ((1:n) * 7919, 20) - 10;
  best = inf;
  for r = 1:rounds
    t = tic ();
    for i = 1:calls
      h.setICArray (id, 0, n, "w", 0.01, 0);
    endfor
    best = min (best, toc (t));
  endfor
  assert (h.getICArraySize (id, 0), n);
  printf ("%-40s %10.3f\n", sprintf ("%d samples", n), best / calls * 1e3);
endfor
delete (h);
