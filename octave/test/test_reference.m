% The reference from Octave: velmora_doc prints the page of every type key
% addIC2Container knows (ASCII case ignored, as the key is), and the
% overview; help velmora names every kind and every function of the
% interface. The kinds are the module's description of them.
kinds = jsondecode(velmora_mex('describe'));
keys = {kinds.key};
assert(numel(keys) >= 24 && numel(unique(lower(keys))) == numel(keys));
meter = jsondecode(velmora_mex('describe', 'METER'));
assert(strcmp(meter.key, 'Meter'));
assert(strcmp(meter.parameters(1).layout, 'x,y,w,h'));
assert(any(strcmp({meter.parameters(2).fields.name}, 'NeedleColor')));
arrow = jsondecode(velmora_mex('describe', 'Arrow'));
assert(strcmp(arrow.parameters(1).layout, 'x,y,length,thickness'));
expect_error(@() velmora_mex('describe', 'Meter '), 'no instrument kind ''Meter ''');
expect_error(@() velmora_mex('describe', 3), 'must be');
for i = 1:numel(keys)
  page = velmora_doc(keys{i});
  assert(strncmp(page, ['# ' keys{i} ' '], numel(keys{i}) + 3), 'the page of %s begins otherwise', keys{i});
  assert(~isempty(strfind(page, ['addIC2Container(''' keys{i} ''''])), 'the page of %s has no example', keys{i});
end
assert(strcmp(velmora_doc('meter'), velmora_doc('METER')));
% The tables made from the description show, their tools' markers do not.
assert(~isempty(strfind(velmora_doc('Meter'), '`NeedleColor`')));
assert(~isempty(strfind(velmora_doc('Gird'), '| Screen Copy |')));
assert(isempty(strfind(velmora_doc('COMBOX'), '<!--')));
printed = evalc('velmora_doc(''Meter'')');
assert(strcmp(strtrim(printed), strtrim(velmora_doc('Meter'))));
overview = velmora_doc();
assert(~isempty(strfind(overview, '## The ten methods')));
expect_error(@() velmora_doc('Meter '), 'no instrument kind ''Meter ''');
expect_error(@() velmora_doc('ICON'), ['the kinds are ' strjoin(keys, ', ')]);
expect_error(@() velmora_doc(3), 'must be a type key');

listing = evalc('help velmora');
for i = 1:numel(keys)
  assert(~isempty(regexp(listing, ['\n\s+' keys{i} '\s'], 'once')), 'help velmora does not list %s', keys{i});
end
here = fileparts(which('actxcontrol'));
functions = dir(fullfile(here, '*.m'));
for i = 1:numel(functions)
  [~, name] = fileparts(functions(i).name);
  if ~any(strcmp(name, {'velmora', 'velmora_mex', 'VelmoraControl'}))
    assert(~isempty(strfind(listing, name)), 'help velmora does not name %s', name);
  end
end
