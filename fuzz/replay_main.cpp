// Feeds every file named on the command line (or found in a folder named
// there) to the fuzz target once, as libFuzzer would, and reports how many
// ran. A target that finds a fault traps, which fails the replay.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size);

namespace {

std::vector<unsigned char> read_file(const std::string& path) {
  std::vector<unsigned char> bytes;
  FILE* f = fopen(path.c_str(), "rbe");
  if (f == nullptr) {
    perror(path.c_str());
    exit(2);
  }
  unsigned char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  fclose(f);
  return bytes;
}

// Exactly `size` bytes on the heap, so that a read past the input is a read
// past the block (which the sanitizer builds catch).
void run_one(const std::vector<unsigned char>& bytes) {
  unsigned char* copy = static_cast<unsigned char*>(malloc(bytes.size() == 0 ? 1 : bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) copy[i] = bytes[i];
  LLVMFuzzerTestOneInput(copy, bytes.size());
  free(copy);
}

int replay(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    perror(path.c_str());
    exit(2);
  }
  if (!S_ISDIR(st.st_mode)) {
    run_one(read_file(path));
    return 1;
  }
  int count = 0;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) {
    perror(path.c_str());
    exit(2);
  }
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    count += replay(path + "/" + name);
  }
  closedir(dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) count += replay(argv[i]);
  if (count == 0) {
    fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  printf("%d inputs replayed\n", count);
  return 0;
}
