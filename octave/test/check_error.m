function check_error(f, identifier, pattern)
% check_error(f, identifier, pattern): f() must fail with that identifier and
% a short message matching pattern.
  try
    f();
  catch err
    assert(err.identifier, identifier);
    assert(~isempty(regexp(err.message, pattern, 'once')), err.message);
    assert(numel(err.message) < 200, err.message);
    return;
  end
  error('check_error: no error; expected %s', identifier);
end
