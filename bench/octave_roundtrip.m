## getICValue round trip from a script against an empty function call, in the
## same run: 1000 calls in a loop, the best of several rounds.
## Run: octave --no-gui --no-init-file bench/octave_roundtrip.m [build/octave]
1;
function v = empty_function (id, m)
  v = m;
endfunction

args = argv ();
dir = "build/octave";
if (numel (args) >= 1 && ! isempty (args{end}) && exist (args{end}, "dir"))
  dir = args{end};
endif
addpath (dir);
setenv ("DISPLAY", "");

h = actxcontrol ("VELMORA.VelmoraCtrl.1", [0 0 320 200]);
h.addIC2Container ("LED", 12, "10,10,120,40", "0,255,5,1", "40");
calls = 1000;
rounds = 15;
cases = {"empty function call", "getICValue (h.getICValue)", "getICValue (function syntax)", ...
         "getICValue (invoke)", "gateway call (velmora_mex)"};
best = inf (1, numel (cases));
handle = h.Handle;
for r = 1:rounds
  t = tic (); for i = 1:calls, v = empty_function (12, 0); endfor; best(1) = min (best(1), toc (t));
  t = tic (); for i = 1:calls, v = h.getICValue (12, 0); endfor; best(2) = min (best(2), toc (t));
  t = tic (); for i = 1:calls, v = getICValue (h, 12, 0); endfor; best(3) = min (best(3), toc (t));
  t = tic (); for i = 1:calls, v = invoke (h, "getICValue", 12, 0); endfor; best(4) = min (best(4), toc (t));
  t = tic (); for i = 1:calls, v = velmora_mex (2, handle, 12, 0); endfor; best(5) = min (best(5), toc (t));
endfor
assert (h.getICValue (12, 0), 40);
per_call = best / calls * 1e6;
printf ("%-32s %10s %8s\n", "case (1000 calls, best of 15)", "us/call", "ratio");
for k = 1:numel (cases)
  printf ("%-32s %10.2f %8.2f\n", cases{k}, per_call(k), per_call(k) / per_call(1));
endfor
delete (h);
