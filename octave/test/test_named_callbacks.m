% Callbacks and data of the named-property layer, run from inside a function.
named_callbacks_in_a_function();
