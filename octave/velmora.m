function velmora()
% velmora  Velmora instrument panels: the kinds and the functions.
%
%   A Velmora control is a panel that a script fills with instruments and
%   drives through ten methods:
%
%     h = actxcontrol('VELMORA.VelmoraCtrl.1', [100 100 640 480]);
%     h.addIC2Container('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1');
%     h.setICValue(12, 0, 40);
%
%   Instrument kinds (addIC2Container's first argument; velmora_doc(kind)
%   prints the page of one):
%     Button        push button or toggle switch, in seven looks
%     Arrow         a decorative arrow
%     Digital       a number with up and down buttons
%     COMBOX        a drop-down list
%     EdgeLine      a 3-D frame that groups instruments
%     EDIT          a text entry box
%     GeoButton     shaped buttons: box, oval, diamond, triangles, hexagon, star
%     AppButton     pictogram button, direction pad, keypad
%     Gird          a table of up to 16 x 16 cells
%     Image         a BMP or JPEG picture
%     Knob          rotary knobs and switches, turned with the mouse
%     RSwitch       a rotary switch of whole positions
%     Font          a text label, lying or turned
%     LAMP          single and triple signal lamps
%     RMeter        a round meter with coloured zones
%     ScrollBar     sliders, range sliders, a wedge, scroll bars
%     Meter         needle gauges in seven layouts
%     Tempature     thermometers and a bar scale
%     DigitalMeter  moving tape scales
%     Select        a list of check boxes, one of them crossed
%     XButton       a bar of buttons, one of them selected
%     LED           a seven-segment number
%     Progress      a percentage bar or wedge
%     WaveForm      a plot of an array, with cursor read-out and copies
%
%   Methods (h.name(...), name(h, ...) or invoke(h, 'name', ...)):
%     addIC2Container(ICName, id, p1, ..., p8)
%     getICValue(id, m)          setICValue(id, m, v)
%     getICString(id, m)         setICString(id, m, s)
%     getICArraySize(id, m)      getICArrayX0(id, m)     getICArrayDT(id, m)
%     getICArray(id, m, len, name)   setICArray(id, m, len, name, dt, x0)
%     (len at most 2^24 = 16777216; a longer one is Velmora:badArgument)
%
%   Functions:
%     actxcontrol       make a control          isvalid       does it exist
%     velmora_doc       the reference pages     velmora_run   run a panel
%     velmora_snapshot  the panel as a PNG      velmora_pump  handle events
%     velmora_input     synthetic mouse and keyboard input
%     velmora_respond   answers for menus and dialogs (headless)
%     velmora_tooltip   the tracking tooltip    velmora_clipboard  the clipboard
%     velmora_web       serve the panel to web browsers (its address)
%
%   Instruments by named properties, above the ten methods:
%     ic = velmora_add(h, 'Meter', 'Position', [10 10 200 105], 'Value', 40);
%     ic.Value = 55;  ic.NeedleColor = 12;  ic.Callback = @(ic, event) disp(ic.Value);
%     velmora_add          add one: a VelmoraInstrument
%     velmora_instruments  those that stand on a panel
%     velmora_properties   a kind's properties, types, defaults and ranges
%     velmora_callback     (what their commands call)
%
%   See also actxcontrol, VelmoraControl, velmora_doc.
  help('velmora');
end
