function run_panel(snapshot)
% run_panel(snapshot): a small panel as a user's first script makes it,
% from an installed Velmora: a button whose command counts presses in the
% base workspace, a meter set and read back, and a snapshot to the PNG
% file snapshot.
  h = actxcontrol('VELMORA.VelmoraCtrl.1', [0 0 320 200]);
  assignin('base', 'presses', 0);
  h.addIC2Container('Button', 1, '10,10,100,30', '10,1,0', 'Run/Stop', '0,7,0,2', 'presses = presses + 1;');
  h.addIC2Container('Meter', 2, '130,10,170,170', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1');
  h.setICValue(2, 0, 40);
  assert(h.getICValue(2, 0) == 40);
  velmora_input(h, 'click', 50, 25);
  assert(evalin('base', 'presses') == 1);
  assert(h.getICValue(1, 0) == 1);
  velmora_snapshot(h, snapshot);
  picture = imread(snapshot);
  assert(size(picture, 1) == 200 && size(picture, 2) == 320);
  assert(numel(unique(picture(:))) > 2);
  delete(h);
  assert(~isvalid(h));
end
