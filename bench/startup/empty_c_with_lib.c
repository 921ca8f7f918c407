// An empty C program that loads one empty shared object (and calls it, so
// the dependency stays).
void startup_empty_lib_symbol(void);

int main(void) {
  startup_empty_lib_symbol();
  return 0;
}
