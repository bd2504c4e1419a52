% Callbacks of every length and shape, and data handed over from a
% function's own variables (no workspace variable in between).
function named_callbacks_in_a_function()
  h = new_control(400, 300);
  global velmora_test_calls
  velmora_test_calls = {};
  b = velmora_add(h, 'Button', 'Position', [10 10 90 30], 'Label', 'Off/On', 'Style', 'toggle', ...
                  'Callback', @(ic, event) record(sprintf('%s %d %d %s', event.Kind, event.Id, ...
                                                          ic.Value, class(event.Source))));
  velmora_input(h, 'click', 50, 25);
  assert(velmora_test_calls, {'Button 1 1 VelmoraInstrument'});
  % No arguments, one argument.
  b.Callback = @() record('none');
  velmora_input(h, 'click', 50, 25);
  b.Callback = @(ic) record(sprintf('one %d', ic.Value));
  velmora_input(h, 'click', 50, 25);
  assert(velmora_test_calls(2:3), {'none', 'one 1'});
  % Text of any length runs in the base workspace.
  b.Callback = ['global velmora_test_calls; velmora_test_calls{end + 1} = ', ...
                '''a text callback much longer than the sixty-three characters of a command'';'];
  velmora_input(h, 'click', 50, 25);
  assert(velmora_test_calls{4}, 'a text callback much longer than the sixty-three characters of a command');
  % A failing callback says whose it was; the panel goes on.
  b.Callback = @(ic, event) error('the bench is unplugged');
  out = evalc('velmora_input(h, ''click'', 50, 25);');
  assert(~isempty(strfind(out, 'the callback of Button instrument 1 failed: the bench is unplugged')), out);
  b.Callback = @(ic, event) record('still going');
  velmora_input(h, 'click', 50, 25);
  assert(velmora_test_calls{end}, 'still going');
  % A callback that removes its own instrument.
  b.Callback = @(ic, event) delete(ic);
  velmora_input(h, 'click', 50, 25);
  assert(~isvalid(b));

  % Data: a local variable, read back as a row of doubles.
  samples = sin((0:99) / 10);
  w = velmora_add(h, 'WaveForm', 'Position', [10 60 300 150], 'SampleCount', 100, ...
                  'YMin', -1, 'YMax', 1);
  w.Data = samples;
  assert(w.Data, samples);
  w.Data = single([1 2 3])';                   % any numeric vector
  assert(w.Data, [1 2 3]);
  check_error(@() set(w, 'Data', 'abc'), 'Velmora:badValue', 'Data of WaveForm takes a real vector');
  check_error(@() set(w, 'Data', [1 2; 3 4]), 'Velmora:badValue', 'Data of WaveForm');
  % Making it again keeps its samples.
  w.TraceColor = 12;
  assert(w.Data, [1 2 3]);
  delete(h);
end

function record(text)
  global velmora_test_calls
  velmora_test_calls{end + 1} = text;
end
