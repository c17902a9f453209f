// Under node: the files the program makes get the modes the user's umask
// gives them, as natively (the WebAssembly C library starts with 0777).
Module.preRun = (Module.preRun || []).concat(() => Module._umask(process.umask()));
