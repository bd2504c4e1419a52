% expect_error (f, pattern): f() must fail with a message matching pattern.
function expect_error (f, pattern)
  try
    f ();
  catch err
    if (isempty (regexp (err.message, pattern, 'once')))
      error ('expect_error: message ''%s'' does not match ''%s''', err.message, pattern);
    end
    return;
  end
  error ('expect_error: no error; expected one matching ''%s''', pattern);
end
