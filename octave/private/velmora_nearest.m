function text = velmora_nearest(name, names)
% "; did you mean 'Position'?" naming the names nearest to name (ignoring
% case), or '' when none is near.
  text = '';
  if ~ischar(name) || isempty(names)
    return;
  end
  d = cellfun(@(n) distance(lower(name), lower(n)), names);
  best = min(d);
  if best > max(2, floor(numel(name) / 3))
    return;
  end
  near = names(d == best);
  near = near(1:min(3, numel(near)));
  text = ['; did you mean ' strjoin(cellfun(@(n) ['''' n ''''], near, 'UniformOutput', false), ...
                                    ' or ') '?'];
end

% The edit distance (insertions, deletions, substitutions).
function d = distance(a, b)
  row = 0:numel(b);
  for i = 1:numel(a)
    prev = row;
    row(1) = i;
    for j = 1:numel(b)
      row(j + 1) = min([prev(j + 1) + 1, row(j) + 1, prev(j) + (a(i) ~= b(j))]);
    end
  end
  d = row(end);
end
