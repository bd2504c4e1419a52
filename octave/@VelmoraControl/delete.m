function delete(obj)
% delete(h) destroys the Velmora control h (see VelmoraControl).
%
% This file answers delete(h) when the class is not loaded: `clear
% functions` or `clear all` unload it while the script still holds h, and
% until something loads it again the call delete(h) would reach the
% file-deleting delete. The class's own delete still runs when the last
% reference to h goes.
  velmora_mex('delete', obj.Handle);
end
