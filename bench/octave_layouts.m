## setICValue on one Meter from a script, alone and beside 200 instruments
## laid out as real panels are (rows too close for round LAMPs, meters and
## thermometers; round LAMPs overlapping; rows of LEDs past the control's
## bottom edge), in the same run: 1000 calls a round, the best of several
## rounds, and each panel's ratio to the Meter alone.
## Run: octave --no-gui --no-init-file bench/octave_layouts.m [build/octave]
1;
function h = panel_with (layout)
  h = actxcontrol ("VELMORA.VelmoraCtrl.1", [0 0 1000 700]);
  h.addIC2Container ("Meter", 1, "830,10,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1");
  for i = 0:199
    switch (layout)
      case "alone"
        return;
      case "close rows"
        x = 10 + mod (i, 10) * 80; y = 10 + floor (i / 10) * 44;
        at = sprintf ("%d,%d", x, y);
        switch (mod (i, 8))
          case 0, h.addIC2Container ("LED", 100 + i, [at ",70,40"], "0,10,4,1", "3.5");
          case 1, h.addIC2Container ("Progress", 100 + i, [at ",70,40"], "1,12,0,15", "42");
          case 2, h.addIC2Container ("Button", 100 + i, [at ",70,40"], "12,1,0", "Off/On", "0,6316128,0,2");
          case 3, h.addIC2Container ("LAMP", 100 + i, [at ",70,40"], "12,10,9,8,1,0");
          case 4, h.addIC2Container ("Digital", 100 + i, [at ",70,40"], "12,1,0", "100,0,1,50");
          case 5, h.addIC2Container ("Tempature", 100 + i, [at ",40,60"], "15,5,5,5", "15,7,12,0,10,0,1", "0,100,25,1");
          case 6, h.addIC2Container ("Meter", 100 + i, [at ",70,60"], "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1");
          otherwise, h.addIC2Container ("ScrollBar", 100 + i, [at ",70,40"], "0,7,12,1,0,15,10,3", "0,100,20,70,1,1");
        endswitch
      case "round LAMPs"
        h.addIC2Container ("LAMP", 100 + i, sprintf ("%d,%d,50,40", 10 + mod (i, 20) * 30, 10 + floor (i / 20) * 30), sprintf ("12,10,9,8,%d,0", mod (i, 3)));
      case "past the edge"
        h.addIC2Container ("LED", 100 + i, sprintf ("%d,%d,70,40", 10 + mod (i, 10) * 80, 10 + floor (i / 10) * 44), "0,10,4,1", sprintf ("%d", mod (i, 10)));
    endswitch
  endfor
endfunction

args = argv ();
dir = "build/octave";
if (numel (args) >= 1 && ! isempty (args{end}) && exist (args{end}, "dir"))
  dir = args{end};
endif
addpath (dir);
setenv ("DISPLAY", "");

layouts = {"alone", "close rows", "round LAMPs", "past the edge"};
calls = 1000;
rounds = 7;
panels = cellfun (@panel_with, layouts, "UniformOutput", false);
best = inf (1, numel (layouts));
for r = 1:rounds
  for k = 1:numel (layouts)
    h = panels{k};
    t = tic (); for i = 1:calls, h.setICValue (1, 0, mod (i, 100)); endfor
    best(k) = min (best(k), toc (t));
  endfor
endfor
for k = 1:numel (layouts)
  printf ("%-14s %8.2f us a call  %5.2f x alone\n", layouts{k}, 1e6 * best(k) / calls, best(k) / best(1));
endfor
