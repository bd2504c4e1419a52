% A headless control for the tests.
function h = new_control (w, hgt)
  if (nargin < 1)
    w = 400; hgt = 300;
  end
  h = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 w hgt]);
end
