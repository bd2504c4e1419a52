function velmora_doc_examples(action, doc_dir, out_dir)
% velmora_doc_examples  Render the examples of the reference pages.
%
%   velmora_doc_examples('render', doc_dir)
%       runs every example of doc_dir/instruments/*.md and writes its
%       picture to doc_dir/instruments/img/<Key>-<n>.png (n counts the
%       page's examples from 1).
%   velmora_doc_examples('check', doc_dir, out_dir)
%       renders them into out_dir and fails unless every picture equals
%       the committed one pixel for pixel, every example is followed by its
%       picture's link, and no committed picture is left without an
%       example.
%
%   The blocks of doc_dir/README.md (the first panel, step by step) run
%   too, one after the other as one script, and must not fail.
%
%   An example is a fenced block marked matlab. It makes its control in h
%   (h = actxcontrol(...)) and fills it; its picture is the snapshot of h
%   once the block has run. Blocks run in the base workspace, as a script
%   runs, one after the other in a fresh workspace.
  if nargin < 2
    error('Velmora:usage', 'Usage: velmora_doc_examples(''render'' | ''check'', doc_dir [, out_dir])');
  end
  pages = dir(fullfile(doc_dir, 'instruments', '*.md'));
  committed_dir = fullfile(doc_dir, 'instruments', 'img');
  switch action
    case 'render'
      out_dir = committed_dir;
    case 'check'
      if nargin < 3
        error('Velmora:usage', 'velmora_doc_examples: check needs an output folder');
      end
    otherwise
      error('Velmora:usage', 'velmora_doc_examples: unknown action ''%s''', action);
  end
  if ~exist(out_dir, 'dir')
    mkdir(out_dir);
  end
  problems = {};
  made = {};
  kNamedMarker = '% With named properties';
  for i = 1:numel(pages)
    [~, key] = fileparts(pages(i).name);
    text = fileread(fullfile(doc_dir, 'instruments', pages(i).name));
    [blocks, after] = example_blocks(text);
    all_blocks = blocks;
    if isempty(blocks)
      problems{end + 1} = sprintf('%s: no example', pages(i).name); %#ok<AGROW>
    end
    % A named form (a block that begins with the marker) draws the picture
    % of the raw example after it again: it is checked against that one.
    named = strncmp(blocks, kNamedMarker, numel(kNamedMarker));
    raw_blocks = blocks(~named);
    raw_after = after(~named);
    named_at = find(named);
    for m = 1:numel(named_at)
      target = nnz(~named(1:named_at(m))) + 1;
      name = sprintf('%s-%d.png', key, target);
      if isempty(strfind(after{named_at(m)}, sprintf('(img/%s)', name)))
        problems{end + 1} = sprintf('%s: the named form is not followed by the picture %s', pages(i).name, name); %#ok<AGROW>
      end
    end
    blocks = raw_blocks;
    after = raw_after;
    for n = 1:numel(blocks)
      name = sprintf('%s-%d.png', key, n);
      made{end + 1} = name; %#ok<AGROW>
      link = sprintf('(img/%s)', name);
      if isempty(strfind(after{n}, link))
        problems{end + 1} = sprintf('%s: example %d is not followed by its picture %s', pages(i).name, n, link); %#ok<AGROW>
      end
      file = fullfile(out_dir, name);
      try
        render_one(blocks{n}, file);
      catch err
        problems{end + 1} = sprintf('%s: example %d failed: %s', pages(i).name, n, err.message); %#ok<AGROW>
        continue;
      end
      if strcmp(action, 'check')
        committed = fullfile(committed_dir, name);
        if ~exist(committed, 'file')
          problems{end + 1} = sprintf('%s: no committed picture %s', pages(i).name, name); %#ok<AGROW>
        elseif ~isequal(pixels(file), pixels(committed))
          problems{end + 1} = sprintf('%s: example %d draws another picture than %s (new one: %s)', ...
                                      pages(i).name, n, committed, file); %#ok<AGROW>
        end
      end
    end
    for m = 1:numel(named_at)
      target = nnz(~named(1:named_at(m))) + 1;
      raw_file = fullfile(out_dir, sprintf('%s-%d.png', key, target));
      file = fullfile(out_dir, sprintf('%s-named-%d.png', key, m));
      try
        render_one(all_blocks{named_at(m)}, file);
      catch err
        problems{end + 1} = sprintf('%s: the named form failed: %s', pages(i).name, err.message); %#ok<AGROW>
        continue;
      end
      if strcmp(action, 'render')
        delete(file);  % the check renders it again
      end
      if ~exist(raw_file, 'file') || (exist(file, 'file') && ~isequal(pixels(file), pixels(raw_file)))
        problems{end + 1} = sprintf('%s: the named form draws another picture than example %d', ...
                                    pages(i).name, target); %#ok<AGROW>
      end
    end
  end
  % The overview's first panel runs too, its steps one after the other as
  % one script (Velmora is on the path already: its pkg load line is left
  % out), in the output folder, where it writes its snapshot.
  overview = fullfile(doc_dir, 'README.md');
  if exist(overview, 'file')
    steps = example_blocks(fileread(overview));
    script = regexprep(strjoin(steps, sprintf('\n')), '(^|\n)\s*pkg load[^\n]*', '$1');
    here = pwd();
    try
      cd(out_dir);
      evalin('base', 'clear');
      evalin('base', script);
      evalin('base', 'clear');
      cd(here);
    catch err
      cd(here);
      problems{end + 1} = sprintf('README.md: the first panel failed: %s', err.message);
    end
  end
  if strcmp(action, 'check')
    stale = dir(fullfile(committed_dir, '*.png'));
    for i = 1:numel(stale)
      if ~any(strcmp(stale(i).name, made))
        problems{end + 1} = sprintf('img/%s belongs to no example', stale(i).name); %#ok<AGROW>
      end
    end
  end
  if ~isempty(problems)
    error('Velmora:docExamples', '%s', strjoin(problems, sprintf('\n')));
  end
  fprintf('%d example(s) of %d page(s): %s\n', numel(made), numel(pages), action);
end

function [blocks, after] = example_blocks(text)
% The code of each matlab block, and the text that follows it up to the
% next block.
  lines = regexp(text, '\r?\n', 'split');
  blocks = {};
  starts = [];
  stops = [];
  k = 1;
  while k <= numel(lines)
    if strcmp(strtrim(lines{k}), '```matlab')
      j = k + 1;
      while j <= numel(lines) && ~strcmp(strtrim(lines{j}), '```')
        j = j + 1;
      end
      blocks{end + 1} = strjoin(lines(k + 1:j - 1), sprintf('\n')); %#ok<AGROW>
      starts(end + 1) = k; %#ok<AGROW>
      stops(end + 1) = j; %#ok<AGROW>
      k = j;
    end
    k = k + 1;
  end
  after = cell(size(blocks));
  for n = 1:numel(blocks)
    if n < numel(blocks)
      last = starts(n + 1) - 1;
    else
      last = numel(lines);
    end
    after{n} = strjoin(lines(stops(n) + 1:last), sprintf('\n'));
  end
end

function render_one(code, file)
  evalin('base', 'clear');
  evalin('base', code);
  h = evalin('base', 'h');
  velmora_snapshot(h, file);
  delete(h);
  evalin('base', 'clear');
end

function p = pixels(file)
% The picture as RGB bytes (a PNG of only black and white reads as logical).
  p = imread(file);
  if islogical(p)
    p = uint8(p) * 255;
  end
  if size(p, 3) == 1
    p = repmat(p, [1 1 3]);
  end
end
