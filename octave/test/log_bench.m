% log_bench(h, id): the raw bench's command: records the choice.
function log_bench(h, id)
  global velmora_panel_log
  velmora_panel_log{end + 1} = sprintf('%d %g', id, h.getICValue(id, 0));
end
