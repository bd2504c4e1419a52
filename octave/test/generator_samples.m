% y = generator_samples(amplitude, frequency, shape): 100 samples of a sine
% (shape 1), a square (2) or a triangle (other shapes).
function y = generator_samples(amplitude, frequency, shape)
  t = (0:99) / 100;
  s = sin(2 * pi * frequency * t);
  if shape == 2
    s = sign(s);
  elseif shape ~= 1
    s = 2 / pi * asin(s);
  end
  y = amplitude * s;
end
