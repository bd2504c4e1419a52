% Five panels written with named properties give the pixels of their raw forms.
named_panels();
