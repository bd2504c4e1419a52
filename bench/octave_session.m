## A short session with one instrument of every kind, for the leak check
## (scripts/leak-check runs it under valgrind): values, strings, arrays,
## presses and drags (the tracking tip), a snapshot, clear functions, and
## exit with a control still alive.
## Run: octave --no-gui --no-init-file bench/octave_session.m [build/octave]
1;
args = argv ();
dir = "build/octave";
if (numel (args) >= 1 && ! isempty (args{end}) && exist (args{end}, "dir"))
  dir = args{end};
endif
addpath (dir);
setenv ("DISPLAY", "");
kinds = {
  "Button", "10,10,90,36", "11,1,1", "On", "0,41120,0,2", "x = 1;"
  "Arrow", "110,10,100,20", "12,1,1,0", "", "", ""
  "Digital", "220,10,100,30", "12,1,0", "100,0,1,50", "", ""
  "COMBOX", "330,10,90,24", "10,0,0,2", "10,20,50", "", ""
  "EdgeLine", "430,10,95,60", "3,4", "", "", ""
  "EDIT", "530,10,100,24", "16,0,0", "12.5", "", ""
  "GeoButton", "10,80,80,60", "12,1,0", "Oval", "1,6316128,15,2", ""
  "AppButton", "100,80,60,40", "3", "0,7,0,1", "", ""
  "Gird", "170,80,200,120", "1,3,40,22,18,4,9", "Time,Volt,Amp", "", ""
  "Image", "380,80,64,48", "1", "", "", ""
  "Knob", "450,80,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0", "", ""
  "RSwitch", "10,210,100,100", "4,6,9,1,12,4", "1,3", "", ""
  "Font", "120,210,160,48", "12,1,0", "Voltage", "0,7,0,1", ""
  "LAMP", "290,210,41,30", "12,10,9,8,1,0", "", "", ""
  "RMeter", "340,210,160,160", "5,5,15,0,12,8", "0,100,40,60,80,1,0", "", ""
  "ScrollBar", "510,210,60,200", "0,7,12,1,0,15,10,0", "0,100,25,0,1,1", "", ""
  "Meter", "10,320,140,140", "8,8,15,1,12,1,1,0", "0,100,65,10,12,6,1", "", ""
  "Tempature", "160,320,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1", ""
  "DigitalMeter", "230,320,80,200", "0,0,0,0", "15,7,12,0,10,0,0", "0,100,40,1", ""
  "Select", "320,380,200,60", "10,1,0", "one#two#three#four", "3,15,0,4,2", ""
  "XButton", "320,450,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0", ""
  "LED", "580,10,100,40", "0,10,6,1", "3.5", "", ""
  "Progress", "580,60,100,30", "1,12,0,15", "42.9", "", ""
  "WaveForm", "580,100,200,120", "40,0,100,15,1,9", "-100,100", "", ""
};
## A kind the list leaves out comes with its description's example.
described = jsondecode (velmora_mex ("describe"));
for k = 1:numel (described)
  if (! any (strcmp (kinds(:, 1), described(k).key)))
    example = [described(k).example(:)', repmat({""}, 1, 5)];
    kinds(end + 1, :) = [{described(k).key}, example(1:5)];
  endif
endfor
for round = 1:3
  h = actxcontrol ("VELMORA.VelmoraCtrl.1", [0 0 800 600]);
  for i = 1:rows (kinds)
    h.addIC2Container (kinds{i, 1}, i, kinds{i, 2:end});
    h.setICValue (i, 0, i);
    h.setICString (i, 0, "1,1,SET,2.5");
    v = h.getICValue (i, 0);
    s = h.getICString (i, 0);
  endfor
  y = sin ((1:100) / 10);
  h.setICArray (24, 0, 100, "y", 0.01, 0);
  z = zeros (1, 100);
  h.getICArray (24, 0, 100, "z");
  velmora_input (h, "click", 500, 130);
  velmora_input (h, "drag", 500, 130, [540 100]);
  velmora_input (h, "click", 20, 20);
  velmora_snapshot (h, [tempname() ".png"]);
  if (round < 3)
    delete (h);
  endif
endfor
clear functions
velmora_pump ();
## h is left alive: exit destroys it.
