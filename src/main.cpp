// Parses the command line, picks the backends, builds the world and starts
// the program. (Filled in by the foundation work.)
int main() { return 0; }
