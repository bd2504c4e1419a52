% generator_redraw(h): the raw function generator's command: the waveform
% from the two knobs and the switch, through a base-workspace variable.
function generator_redraw(h)
  y = generator_samples(h.getICValue(1, 0), h.getICValue(2, 0), h.getICValue(3, 0));
  assignin('base', 'generator_y', y);
  h.setICArray(4, 0, numel(y), 'generator_y', 1, 0);
end
