// An empty shared object: what loading one library costs a C program.
void startup_empty_lib_symbol(void) {}
