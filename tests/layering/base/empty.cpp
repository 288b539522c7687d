// Nothing: the libraries only need a source each.
