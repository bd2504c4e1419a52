% picture = named_panel_picture(build): the panel a fresh 420 x 320
% control shows once build(h) has filled and driven it, as RGB doubles.
function picture = named_panel_picture(build, name)
  h = new_control(420, 320);
  build(h);
  out = getenv('VELMORA_TEST_OUTPUT');
  if isempty(out)
    out = tempdir();
  end
  if ~exist(out, 'dir')
    mkdir(out);
  end
  file = fullfile(out, [name '.png']);
  velmora_snapshot(h, file);
  delete(h);
  picture = double(imread(file));
end
