% The five panels of a new user, each written twice: with the raw methods'
% parameter strings, and with named properties alone. Each pair, driven the
% same way, gives the same pixels.
function named_panels()
  global velmora_panel_log
  panels = {'monitor', @monitor_raw, @monitor_named; ...
            'generator', @generator_raw, @generator_named; ...
            'grid', @grid_raw, @grid_named; ...
            'bench', @bench_raw, @bench_named; ...
            'picture', @picture_raw, @picture_named};
  for i = 1:size(panels, 1)
    velmora_panel_log = {};
    raw = named_panel_picture(panels{i, 2}, ['named_' panels{i, 1} '_raw']);
    raw_log = velmora_panel_log;
    velmora_panel_log = {};
    named = named_panel_picture(panels{i, 3}, ['named_' panels{i, 1} '_named']);
    assert(isequal(size(raw), size(named)), panels{i, 1});
    differing = nnz(any(raw ~= named, 3));
    assert(differing == 0, '%s: %d pixels differ', panels{i, 1}, differing);
    assert(isequal(raw_log, velmora_panel_log), '%s: the choices recorded differ', panels{i, 1});
    switch panels{i, 1}
      case 'grid'
        assert(isequal(raw_log, {'42'}), 'grid: the edit reads back as %s', strjoin(raw_log, ' '));
      case 'bench'
        % The button, the bar, a box, the list, the edit box, the spin box.
        ids = cellfun(@(s) sscanf(s, '%d', 1), raw_log);
        assert(isequal(unique(ids), 1:6), 'bench: recorded %s', strjoin(raw_log, ' | '));
    end
    % The panel shows something: not one colour.
    assert(numel(unique(raw(:))) > 4, panels{i, 1});
  end
end

function log_choice(text)
  global velmora_panel_log
  velmora_panel_log{end + 1} = text;
end

% ---- A temperature monitor: a thermometer, LED digits, a lamp red above 80.
function monitor_raw(h)
  h.addIC2Container('Tempature', 1, '20,20,60,200', '30,10,10,10', '15,7,12,0,10,0,1', '0,100,25,1');
  h.addIC2Container('LED', 2, '100,20,120,40', '0,10,5,1', '25');
  h.addIC2Container('LAMP', 3, '240,20,40,40', '2,255,9,8,0,0');
  for t = [40 85]
    h.setICValue(1, 0, t);
    h.setICValue(2, 0, t);
    h.setICValue(3, 0, t > 80);
  end
end

function monitor_named(h)
  t = velmora_add(h, 'Tempature', 'Position', [20 20 60 200], 'MarginLeft', 30, 'MarginRight', 10, ...
                  'MarginTop', 10, 'MarginBottom', 10, 'BackColor', 15, 'TubeColor', 7, ...
                  'BarColor', 12, 'ScaleColor', 0, 'Divisions', 10, 'Border', 0, 'Style', 1, ...
                  'Min', 0, 'Max', 100, 'Value', 25, 'Divisor', 1);
  led = velmora_add(h, 'LED', 'Position', [100 20 120 40], 'BackColor', 0, 'DigitColor', 10, ...
                    'Cells', 5, 'Align', 1, 'Value', 25);
  lamp = velmora_add(h, 'LAMP', 'Position', [240 20 40 40], 'Color0', 2, 'Color1', 255, ...
                     'Color2', 9, 'FrameColor', 8, 'Value', 0, 'Style', 0);
  for v = [40 85]
    t.Value = v;
    led.Value = v;
    lamp.Value = t.Value > 80;
  end
end

% ---- A function generator: two knobs and a switch redraw a waveform.
function generator_raw(h)
  h.addIC2Container('Knob', 1, '10,10,120,120', '4,6,9,1,12,10', '0,100,35,1,1,0', 'generator_redraw(h)');
  h.addIC2Container('Knob', 2, '140,10,120,120', '4,6,9,1,12,10', '1,10,2,1,1,0', 'generator_redraw(h)');
  h.addIC2Container('RSwitch', 3, '280,10,100,100', '4,6,9,1,12,4', '1,1', 'generator_redraw(h)');
  h.addIC2Container('WaveForm', 4, '10,140,305,170', '40,0,100,15,1,9', '-100,100');
  assignin('base', 'h', h);
  generator_redraw(h);
  velmora_input(h, 'click', 100, 40);
  velmora_input(h, 'click', 230, 100);
  velmora_input(h, 'click', 360, 60);
end

function generator_named(h)
  dial = {'BezelWidth', 4, 'ScaleGap', 6, 'KnobColor', 9, 'ScaleColor', 1, 'PointerColor', 12, ...
          'Divisions', 10};
  w = velmora_add(h, 'WaveForm', 'Id', 4, 'Position', [10 140 305 170], 'Margin', 40, 'Mode', 0, ...
                  'SampleCount', 100, 'BackColor', 15, 'GridColor', 1, 'TraceColor', 9, ...
                  'YMin', -100, 'YMax', 100);
  a = velmora_add(h, 'Knob', 'Id', 1, 'Position', [10 10 120 120], dial{:}, 'Min', 0, 'Max', 100, ...
                  'Value', 35, 'Step', 1, 'Scale', 1, 'Style', 0);
  f = velmora_add(h, 'Knob', 'Id', 2, 'Position', [140 10 120 120], dial{:}, 'Min', 1, 'Max', 10, ...
                  'Value', 2, 'Step', 1, 'Scale', 1, 'Style', 0);
  s = velmora_add(h, 'RSwitch', 'Id', 3, 'Position', [280 10 100 100], 'BezelWidth', 4, ...
                  'ScaleGap', 6, 'KnobColor', 9, 'ScaleColor', 1, 'PointerColor', 12, ...
                  'Divisions', 4, 'Style', 1);
  redraw = @(ic, event) set(w, 'Data', generator_samples(a.Value, f.Value, s.Value));
  a.Callback = redraw;
  f.Callback = redraw;
  s.Callback = redraw;
  redraw();
  velmora_input(h, 'click', 100, 40);
  velmora_input(h, 'click', 230, 100);
  velmora_input(h, 'click', 360, 60);
end

% ---- A table filled from a matrix, read back after a typed edit.
function grid_raw(h)
  h.addIC2Container('Gird', 1, '10,10,390,200', '0,3,50,22,18,4,9', 'Time,Volt,Amp', 'a,b,c,d', '60,60,60');
  m = [1 2 3; 4 5 6; 7 8 9; 10 11 12];
  for c = 1:3
    for r = 1:4
      h.setICString(1, 0, sprintf('%d,%d,SET,%s', c, r, num2str(m(r, c))));
    end
  end
  grid_edit(h);
  log_choice(h.getICString(1, 2002));
end

function grid_named(h)
  g = velmora_add(h, 'Gird', 'Position', [10 10 390 200], 'ScrollBars', 0, 'Columns', 3, ...
                  'NameWidth', 50, 'NameHeight', 22, 'RowHeight', 18, 'Rows', 4, 'FontSize', 9, ...
                  'ColumnNames', {'Time', 'Volt', 'Amp'}, 'RowNames', {'a', 'b', 'c', 'd'}, ...
                  'ColumnWidths', {'60', '60', '60'});
  g.Cells = [1 2 3; 4 5 6; 7 8 9; 10 11 12];
  grid_edit(h);
  cells = g.Cells;
  log_choice(cells{2, 2});
end

% A click on column 2, row 2 opens its entry box over it with the cell's
% text, a click into the box gives it the keys, and the next click on
% another cell stores what was typed.
function grid_edit(h)
  velmora_input(h, 'click', 150, 60);
  velmora_input(h, 'click', 150, 60);
  velmora_input(h, 'key', 150, 60, 'end');
  velmora_input(h, 'key', 150, 60, 'backspace');
  velmora_input(h, 'text', 150, 60, '42');
  velmora_input(h, 'click', 90, 80);
end

% ---- A bench of controls whose callbacks record the choices.
function bench_raw(h)
  h.addIC2Container('Button', 1, '10,10,90,30', '12,1,0', 'Off/On', '0,6316128,0,2', 'log_bench(h, 1)');
  h.addIC2Container('XButton', 2, '10,50,240,30', '10,1,0', 'Slow#Mid#Fast', '0,7,0,1,3,0', 'log_bench(h, 2)');
  h.addIC2Container('Select', 3, '10,90,160,60', '10,1,0', 'a#b#c#d', '3,15,0,4,2', 'log_bench(h, 3)');
  h.addIC2Container('COMBOX', 4, '200,90,90,24', '10,0,0,2', '10,20,50', 'log_bench(h, 4)');
  h.addIC2Container('EDIT', 5, '10,170,120,24', '16,0,0', '12.5', '', 'log_bench(h, 5)');
  h.addIC2Container('Digital', 6, '200,170,100,30', '12,1,0', '100,0,1,50', 'log_bench(h, 6)');
  assignin('base', 'h', h);
  bench_drive(h);
end

function bench_named(h)
  font = {'FontSize', 10, 'Align', 1, 'FontStyle', 0};
  log = @(ic, event) log_choice(sprintf('%d %g', ic.Id, ic.Value));
  velmora_add(h, 'Button', 'Position', [10 10 90 30], 'FontSize', 12, 'Align', 1, 'FontStyle', 0, ...
              'Label', 'Off/On', 'Style', 0, 'FaceColor', 6316128, 'TextColor', 0, 'Shade', 2, ...
              'Callback', log);
  velmora_add(h, 'XButton', 'Position', [10 50 240 30], font{:}, 'Captions', {'Slow', 'Mid', 'Fast'}, ...
              'Look', 0, 'FaceColor', 7, 'TextColor', 0, 'Depth', 1, 'Count', 3, 'Selected', 0, ...
              'Callback', log);
  velmora_add(h, 'Select', 'Position', [10 90 160 60], font{:}, 'Captions', {'a', 'b', 'c', 'd'}, ...
              'Look', 3, 'FaceColor', 15, 'TextColor', 0, 'Count', 4, 'Selected', 2, 'Callback', log);
  velmora_add(h, 'COMBOX', 'Position', [200 90 90 24], 'FontSize', 10, 'Align', 0, 'FontStyle', 0, ...
              'Selected', 2, 'Items', {'10', '20', '50'}, 'Callback', log);
  velmora_add(h, 'EDIT', 'Position', [10 170 120 24], 'FontSize', 16, 'EditUnused2', 0, 'Bold', 0, ...
              'Text', '12.5', 'Callback', log);
  velmora_add(h, 'Digital', 'Position', [200 170 100 30], 'FontSize', 12, 'Align', 1, 'FontStyle', 0, ...
              'Max', 100, 'Min', 0, 'Step', 1, 'Value', 50, 'Callback', log);
  bench_drive(h);
end

function bench_drive(h)
  velmora_input(h, 'click', 50, 25);      % the button
  velmora_input(h, 'click', 210, 65);     % the third of the bar
  velmora_input(h, 'click', 20, 125);     % a check box
  velmora_respond('menu', 3);             % the drop list's third item
  velmora_input(h, 'click', 280, 100);
  velmora_input(h, 'click', 60, 180);     % the edit box: type, Return
  velmora_input(h, 'text', 60, 180, '7');
  velmora_input(h, 'key', 60, 180, 'return');
  velmora_input(h, 'click', 292, 178);    % the spin box's up button
end

% ---- A picture: labels, arrows and frames.
function picture_raw(h)
  h.addIC2Container('EdgeLine', 1, '5,5,410,310', '1,3');
  h.addIC2Container('EdgeLine', 2, '20,60,180,120', '2,2');
  h.addIC2Container('Font', 3, '20,15,300,30', '16,0,1', 'Pump station 4', '0,7,1,0');
  h.addIC2Container('Font', 4, '230,60,40,150', '12,1,0', 'outlet', '1,7,12,1');
  h.addIC2Container('Arrow', 5, '40,200,150,6', '12,1,2,0');
  h.addIC2Container('Arrow', 6, '300,80,100,4', '9,2,1,1');
end

function picture_named(h)
  velmora_add(h, 'EdgeLine', 'Position', [5 5 410 310], 'Style', 1, 'Thickness', 3);
  velmora_add(h, 'EdgeLine', 'Position', [20 60 180 120], 'Style', 'bump', 'Thickness', 2);
  velmora_add(h, 'Font', 'Position', [20 15 300 30], 'FontSize', 16, 'Align', 0, 'FontStyle', 1, ...
              'Text', 'Pump station 4', 'Direction', 0, 'BackColor', 7, 'TextColor', 1, 'Shade', 0);
  velmora_add(h, 'Font', 'Position', [230 60 40 150], 'FontSize', 12, 'Align', 1, 'FontStyle', 0, ...
              'Text', 'outlet', 'Direction', 1, 'BackColor', 7, 'TextColor', 12, 'Shade', 1);
  velmora_add(h, 'Arrow', 'Position', [40 200 150 6], 'Color', 12, 'StartHead', 1, 'EndHead', 2, ...
              'Orientation', 0);
  velmora_add(h, 'Arrow', 'Position', [300 80 100 4], 'Color', 9, 'StartHead', 2, 'EndHead', 1, ...
              'Orientation', 1);
end
