// Paths: the components of tricky paths from both ends, every query on
// them, the editing operations, the lexical normal form, comparison, and
// the text forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/panic_message.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/path/path.hpp"

namespace {

using vorx::path::Component;
using vorx::path::ComponentKind;
using vorx::path::Components;
using vorx::path::Path;
using vorx::path::PathBuf;

// Copies by length, so bytes that are not valid UTF-8 arrive unchanged. The three overloads let
// opt and the checks below treat OsStr, Path and String alike.
std::string str(vorx::ffi::OsStr s) { return std::string(std::string_view(s)); }
std::string str(Path p) { return str(p.as_os_str()); }
std::string str(const vorx::String& s) { return std::string(s.data(), s.size()); }

// A component as text: "/" RootDir, "." CurDir, ".." ParentDir, else the
// Normal name (which can be none of those).
std::string spell(Component c) {
  switch (c.kind()) {
    case ComponentKind::RootDir: return "/";
    case ComponentKind::CurDir: return ".";
    case ComponentKind::ParentDir: return "..";
    case ComponentKind::Normal: {
      const std::string name = str(c.as_os_str());
      // Keeps spell unambiguous: a Normal component named ".." would otherwise read the same as
      // ParentDir and hide a parsing error. It is an EXPECT because ASSERT macros need a function
      // returning void.
      EXPECT_TRUE(name != "/" && name != "." && name != ".." && !name.empty()) << name;
      return name;
    }
    case ComponentKind::Prefix: ADD_FAILURE() << "no prefixes on this platform";
  }
  // Reached after the Prefix failure above; the odd text also makes the list comparison fail.
  return "?";
}

std::vector<std::string> forward(Path p) {
  std::vector<std::string> out;
  for (Component c : p.components()) out.push_back(spell(c));
  return out;
}
std::vector<std::string> backward(Path p) {
  // Each component is inserted at the front, so the list ends up in path order and can be compared
  // with the same expected list as forward.
  std::vector<std::string> out;
  Components it = p.components();
  while (auto c = it.next_back()) out.insert(out.begin(), spell(*c));
  return out;
}

using List = std::vector<std::string>;

// The line field holds the __LINE__ of the table row, and SCOPED_TRACE prints it, so a failure
// inside the loop points at the row that caused it. The other tables here use the same scheme.
struct ComponentsCase {
  int line;
  std::string_view path;
  List want;
};
// The rows fix these rules: runs of separators count as one, and a trailing one adds nothing. A
// "." is kept only at the very start, so "././a/." gives ".", "a" while "/./a" gives "/", "a". A
// ".." is always kept and never cancels the name before it. Names are plain bytes, valid UTF-8 or
// not.
const ComponentsCase COMPONENTS[] = {
    {__LINE__, "", {}},
    {__LINE__, "/", {"/"}},
    {__LINE__, "//", {"/"}},
    {__LINE__, ".", {"."}},
    {__LINE__, "./", {"."}},
    {__LINE__, "..", {".."}},
    {__LINE__, "a/", {"a"}},
    {__LINE__, "//a//b/", {"/", "a", "b"}},
    {__LINE__, ".bashrc", {".bashrc"}},
    {__LINE__, "a.", {"a."}},
    {__LINE__, "a.tar.gz", {"a.tar.gz"}},
    {__LINE__, "/a/b/..", {"/", "a", "b", ".."}},
    {__LINE__, "a//b/./c/", {"a", "b", "c"}},
    {__LINE__, "./a", {".", "a"}},
    {__LINE__, "././a/.", {".", "a"}},
    {__LINE__, "/./a", {"/", "a"}},
    {__LINE__, "/.", {"/"}},
    {__LINE__, "../a/..", {"..", "a", ".."}},
    {__LINE__, ".../.a", {"...", ".a"}},
    {__LINE__, "\xFF/\xC3\xA9/\xC3", {"\xFF", "\xC3\xA9", "\xC3"}},
};

TEST(Components, ForwardAndBackwardAgree) {
  for (const ComponentsCase& c : COMPONENTS) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(forward(c.path), c.want);
    EXPECT_EQ(backward(c.path), c.want);
    // From both ends at once: every split point gives the whole list once.
    for (size_t front = 0; front <= c.want.size(); ++front) {
      // A fresh iterator for each split. For "/a/b/.." with front at 1, next gives "/" and
      // next_back then gives "..", "b", "a".
      Components it = Path(c.path).components();
      List got;
      for (size_t k = 0; k < front; ++k) got.push_back(spell(*it.next()));
      List back;
      while (auto x = it.next_back()) back.insert(back.begin(), spell(*x));
      // Once the back has used up everything, the front must be at its end as well; otherwise a
      // component would be given twice.
      EXPECT_TRUE(it.next().is_none());
      got.insert(got.end(), back.begin(), back.end());
      EXPECT_EQ(got, c.want) << "after " << front << " from the front";
    }
  }
}

TEST(Components, AsPathSpansWhatRemains) {
  struct Case {
    int line;
    std::string_view path;
    int from_front;
    int from_back;
    std::string want;
  };
  // Trimming happens only at the ends of the span: "./a//b" less its first component is "a//b",
  // double separator intact, while "a/./b/." less its first is "b", because the ignored "." parts
  // on both sides are cut off.
  const Case cases[] = {
      {__LINE__, "/a/b/", 0, 0, "/a/b"},     {__LINE__, "/a/b/", 1, 0, "a/b"},  {__LINE__, "/a/b/", 0, 1, "/a"},
      {__LINE__, "/a/b/", 2, 1, ""},         {__LINE__, "./a//b", 1, 0, "a//b"}, {__LINE__, "./a//b", 0, 1, "./a"},
      {__LINE__, "a/./b/.", 0, 0, "a/./b"},  {__LINE__, "a/./b/.", 1, 0, "b"},  {__LINE__, "//", 0, 0, "/"},
      {__LINE__, "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Components it = Path(c.path).components();
    // Stops the case if a row asks for more components than the path has, since the span would
    // then say nothing about the intended position.
    for (int k = 0; k < c.from_front; ++k) ASSERT_TRUE(it.next().is_some());
    for (int k = 0; k < c.from_back; ++k) ASSERT_TRUE(it.next_back().is_some());
    // Taken before the loop below drains the iterator, because as_path reflects the current
    // position.
    const Path spanned = it.as_path();
    EXPECT_EQ(str(spanned), c.want);
    List rest;
    while (auto x = it.next()) rest.push_back(spell(*x));
    // Parsing the span again must give the same components as continuing the iteration. This would
    // catch a span that starts with a stray "." or separator.
    EXPECT_EQ(forward(spanned), rest);
  }
}

// Stands for an absent answer, so that it differs from a present but empty one. No expected path
// or name in the tables has this spelling.
const char* const NONE = "<none>";

template <class T>
std::string opt(const vorx::Option<T>& o) {
  return o.is_some() ? str(*o) : NONE;
}

TEST(PathQueries, OnTrickyPaths) {
  struct Case {
    int line;
    std::string_view path;
    std::string parent, file_name, file_stem, file_prefix, extension;
  };
  const std::string N = NONE;
  // The stem ends at the last dot and the prefix at the first dot after the leading character:
  // "a.tar.gz" gives stem "a.tar", prefix "a" and extension "gz". A leading dot belongs to the
  // name, so ".bashrc" has no extension, while "a." has an empty one. A path ending in ".." has a
  // parent but no file name. In "...", a plain name, the last dot splits off an empty extension.
  const Case cases[] = {
      {__LINE__, "", N, N, N, N, N},
      {__LINE__, "/", N, N, N, N, N},
      {__LINE__, ".", "", N, N, N, N},
      {__LINE__, "..", "", N, N, N, N},
      {__LINE__, "a", "", "a", "a", "a", N},
      {__LINE__, "a/", "", "a", "a", "a", N},
      {__LINE__, "/a", "/", "a", "a", "a", N},
      {__LINE__, "./a", ".", "a", "a", "a", N},
      {__LINE__, "//a//b/", "//a", "b", "b", "b", N},
      {__LINE__, ".bashrc", "", ".bashrc", ".bashrc", ".bashrc", N},
      {__LINE__, "a.", "", "a.", "a", "a", ""},
      {__LINE__, "a.tar.gz", "", "a.tar.gz", "a.tar", "a", "gz"},
      {__LINE__, "d/.a.b", "d", ".a.b", ".a", ".a", "b"},
      {__LINE__, "d/...", "d", "...", "..", ".", ""},
      {__LINE__, "/a/b/..", "/a/b", N, N, N, N},
      {__LINE__, "/a/b/", "/a", "b", "b", "b", N},
      {__LINE__, "x/\xFF.\xFE", "x", "\xFF.\xFE", "\xFF", "\xFF", "\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Path p = c.path;
    EXPECT_EQ(opt(p.parent()), c.parent);
    EXPECT_EQ(opt(p.file_name()), c.file_name);
    EXPECT_EQ(opt(p.file_stem()), c.file_stem);
    EXPECT_EQ(opt(p.file_prefix()), c.file_prefix);
    EXPECT_EQ(opt(p.extension()), c.extension);
    // The emptiness test comes first because indexing an empty string_view is undefined.
    EXPECT_EQ(p.is_absolute(), !c.path.empty() && c.path[0] == '/');
    EXPECT_EQ(p.has_root(), p.is_absolute());
    // Parents and names are views into the path itself.
    if (auto parent = p.parent()) {
      // A parent starts at the same address as the path and is only shorter, so taking one needs
      // no new buffer.
      EXPECT_EQ(parent->as_os_str().data(), p.as_os_str().data());
    }
  }
}

TEST(PathQueries, PrefixesAndSuffixes) {
  struct Case {
    int line;
    std::string_view path, base;
    bool starts, ends;
    std::string stripped;  // NONE when strip_prefix fails
  };
  // Matching goes by whole components, not characters: "/e" is no prefix of "/etc/passwd", and a
  // trailing separator in the base makes no difference. The root and a leading "." are components
  // too, so "./a" ends with "a" but does not start with it.
  const Case cases[] = {
      {__LINE__, "/etc/passwd", "/etc", true, false, "passwd"},
      {__LINE__, "/etc/passwd", "/etc/", true, false, "passwd"},
      {__LINE__, "/etc/passwd", "/etc/passwd/", true, true, ""},
      {__LINE__, "/etc/passwd", "/e", false, false, NONE},
      {__LINE__, "/etc/passwd", "passwd", false, true, NONE},
      {__LINE__, "/etc/passwd", "etc/passwd", false, true, NONE},
      {__LINE__, "/etc/passwd", "", true, true, "/etc/passwd"},
      {__LINE__, "a//b/./c", "a/b", true, false, "c"},
      {__LINE__, "./a", "a", false, true, NONE},
      {__LINE__, "/a", "a", false, true, NONE},
      {__LINE__, "a/b", "a/b/c", false, false, NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Path p = c.path;
    EXPECT_EQ(p.starts_with(c.base), c.starts);
    EXPECT_EQ(p.ends_with(c.base), c.ends);
    const auto r = p.strip_prefix(c.base);
    // strip_prefix must succeed in exactly the rows where starts_with is true. For "a//b/./c" less
    // "a/b" the rest is "c", without the "." in between.
    EXPECT_EQ(r.is_ok() ? str(r.value()) : NONE, c.stripped);
  }
  EXPECT_EQ(str(vorx::format<"{}">(Path("a").strip_prefix("b").error())), "prefix not found");
  EXPECT_EQ(str(vorx::format<"{:?}">(Path("a").strip_prefix("b").error())), "StripPrefixError(())");
}

TEST(PathBufEdit, PushAndPop) {
  struct Case {
    int line;
    std::string_view start, pushed;
    std::string want;
  };
  // An absolute argument replaces the whole path. Otherwise the text is appended as it stands,
  // with a separator only where one is missing: "a/" and "c" give "a/c", and "a//" and "./b" give
  // "a//./b", with nothing normalized.
  const Case pushes[] = {
      {__LINE__, "a/b", "/etc", "/etc"}, {__LINE__, "a/", "c", "a/c"}, {__LINE__, "", "c", "c"},
      {__LINE__, "a", "", "a/"},         {__LINE__, "a", "b/", "a/b/"}, {__LINE__, "/", "x", "/x"},
      {__LINE__, "a//", "./b", "a//./b"},
  };
  for (const Case& c : pushes) {
    SCOPED_TRACE(c.line);
    PathBuf p = c.start;
    p.push(c.pushed);
    EXPECT_EQ(str(p.as_path()), c.want);
    // join starts from the original text and must agree with push on a PathBuf.
    EXPECT_EQ(str(Path(c.start).join(c.pushed).as_path()), c.want);
  }
  struct PopCase {
    int line;
    std::string_view start;
    bool popped;
    std::string want;
  };
  // pop cuts the text back to the parent and returns false, changing nothing, when there is no
  // parent. It does not resolve "..": "a/b/.." becomes "a/b", not "a".
  const PopCase pops[] = {
      {__LINE__, "/", false, "/"},       {__LINE__, "", false, ""},        {__LINE__, "a", true, ""},
      {__LINE__, "/a/b/", true, "/a"},   {__LINE__, "a/b/..", true, "a/b"}, {__LINE__, "./a", true, "."},
      {__LINE__, ".", true, ""},         {__LINE__, "/a", true, "/"},
  };
  for (const PopCase& c : pops) {
    SCOPED_TRACE(c.line);
    PathBuf p = c.start;
    EXPECT_EQ(p.pop(), c.popped);
    EXPECT_EQ(str(p.as_path()), c.want);
  }
}

TEST(PathBufEdit, FileNamesAndExtensions) {
  enum Op { SetFileName, SetExtension, AddExtension };
  struct Case {
    int line;
    Op op;
    std::string_view start, arg;
    // set_file_name reports nothing, so its rows carry true to match the initial value of answer
    // in the loop.
    bool answer;
    std::string want;
  };
  // Without a file name, set_file_name appends instead of replacing: "a/.." becomes "a/../c". The
  // extension calls return false there and leave the path alone. set_extension replaces only the
  // last extension, so "a.tar.gz" with "bz2" gives "a.tar.bz2", whereas add_extension keeps what
  // is there. Both drop trailing separators first, so "dir/" becomes "dir.x" rather than "dir/.x".
  const Case cases[] = {
      {__LINE__, SetFileName, "/a/b", "c", true, "/a/c"},
      {__LINE__, SetFileName, "a/..", "c", true, "a/../c"},
      {__LINE__, SetFileName, "", "c", true, "c"},
      {__LINE__, SetFileName, "/", "c", true, "/c"},
      {__LINE__, SetExtension, "a.txt", "", true, "a"},
      {__LINE__, SetExtension, "dir/", "x", true, "dir.x"},
      {__LINE__, SetExtension, "a.tar.gz", "bz2", true, "a.tar.bz2"},
      {__LINE__, SetExtension, ".bashrc", "x", true, ".bashrc.x"},
      {__LINE__, SetExtension, "a.", "b", true, "a.b"},
      {__LINE__, SetExtension, "/", "x", false, "/"},
      {__LINE__, SetExtension, "a/..", "x", false, "a/.."},
      {__LINE__, SetExtension, "é.€", "ü", true, "é.ü"},
      {__LINE__, AddExtension, "a.tar", "gz", true, "a.tar.gz"},
      {__LINE__, AddExtension, "a.txt", "", true, "a.txt"},
      {__LINE__, AddExtension, "dir//", "x", true, "dir.x"},
      {__LINE__, AddExtension, "", "x", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PathBuf p = c.start;
    bool answer = true;
    switch (c.op) {
      case SetFileName: p.set_file_name(c.arg); break;
      case SetExtension: answer = p.set_extension(c.arg); break;
      case AddExtension: answer = p.add_extension(c.arg); break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(str(p.as_path()), c.want);
    // The copying forms start again from c.start, not from the edited p. They return no success
    // flag, so in the rows answered false they must give back the path unchanged.
    if (c.op == SetFileName) {
      EXPECT_EQ(str(Path(c.start).with_file_name(c.arg).as_path()), c.want);
    } else if (c.op == SetExtension) {
      EXPECT_EQ(str(Path(c.start).with_extension(c.arg).as_path()), c.want);
    } else {
      EXPECT_EQ(str(Path(c.start).with_added_extension(c.arg).as_path()), c.want);
    }
  }
}

TEST(PathBufEdit, ArgumentsThatViewThePathItself) {
  PathBuf p = "dir/name.ext";
  p.set_extension(*p.file_stem());  // reads "name" out of the buffer being edited
  EXPECT_EQ(str(p.as_path()), "dir/name.name");
  // The argument views the buffer that has to grow, from 13 bytes to 27. An implementation that
  // reallocates before it has copied the argument would read freed memory.
  p.push(p);
  EXPECT_EQ(str(p.as_path()), "dir/name.name/dir/name.name");
  // The parent is "dir/name.name/dir", so the new name is its last "dir", read from the part of
  // the buffer that stays in front of the replaced name.
  p.set_file_name(*p.parent()->file_name());
  EXPECT_EQ(str(p.as_path()), "dir/name.name/dir/dir");
  // The argument "dir" is the very name being extended, so it must still be readable while the dot
  // and the new text are appended.
  p.add_extension(*p.file_name());
  EXPECT_EQ(str(p.as_path()), "dir/name.name/dir/dir.dir");
}

TEST(PathBufEdit, SeparatorInExtensionPanicsAndLeavesThePath) {
  PathBuf p = "a.txt";
  vorx::u32 line = 0;
  // The assignment and the call share one source line, so that line can be compared with the one
  // the panic reports.
  EXPECT_EQ(vorx::testing::panic_message([&] { line = __LINE__, p.set_extension("x/y"); }),
            "extension cannot contain path separators: \"x/y\"");
  EXPECT_EQ(vorx::testing::g_panic_line, line) << "the panic names the caller's line";
  EXPECT_EQ(vorx::testing::panic_message([&] { line = __LINE__, (void)Path("a").with_extension("/"); }),
            "extension cannot contain path separators: \"/\"");
  EXPECT_EQ(vorx::testing::g_panic_line, line);
  EXPECT_EQ(vorx::testing::panic_message([&] { p.add_extension("/"); }),
            "extension cannot contain path separators: \"/\"");
  // Neither failed call on p may leave a half-made edit, such as a path already cut to "a", so the
  // separator check has to come before any change.
  EXPECT_EQ(str(p.as_path()), "a.txt");
}

TEST(PathBufEdit, TrailingSeparators) {
  struct Case {
    int line;
    std::string_view start;
    bool set;
    std::string want;
  };
  // Clearing removes the whole run, so "a//" becomes "a", but a path made only of separators stays
  // as it is, since removing them would lose the root. Setting leaves the empty path alone,
  // because a separator there would turn it into the root.
  const Case cases[] = {
      {__LINE__, "a", true, "a/"},   {__LINE__, "a/", true, "a/"},  {__LINE__, "", true, ""},
      {__LINE__, "a//", false, "a"}, {__LINE__, "/", false, "/"},   {__LINE__, "/a/", false, "/a"},
      {__LINE__, "a", false, "a"},   {__LINE__, "//", false, "//"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PathBuf p = c.start;
    p.set_trailing_sep(c.set);
    EXPECT_EQ(str(p.as_path()), c.want);
    // Derived from the expected text, so the query is checked even in rows where set_trailing_sep
    // changed nothing.
    EXPECT_EQ(p.has_trailing_sep(), !c.want.empty() && c.want.back() == '/');
  }
}

TEST(PathNormalize, LexicalOnly) {
  struct Case {
    int line;
    std::string_view path;
    std::string want;  // NONE for the error
  };
  // Each ".." cancels the name before it, and one with nothing left to cancel is an error, even
  // directly below the root. In "a/../.." the first cancels "a" and the second fails. A leading
  // "." is kept, so "./a/.." gives ".", but it cannot be cancelled, so "./.." fails.
  const Case cases[] = {
      {__LINE__, "", ""},           {__LINE__, "./a/..", "."},     {__LINE__, "/..", NONE},
      {__LINE__, "a/../..", NONE}, {__LINE__, "a/./b/../c", "a/c"}, {__LINE__, "/a/b/../../c", "/c"},
      {__LINE__, "../a", NONE},    {__LINE__, "a//b/", "a/b"},   {__LINE__, "/", "/"},
      {__LINE__, "./..", NONE},    {__LINE__, "a/..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto r = Path(c.path).normalize_lexically();
    EXPECT_EQ(r.is_ok() ? str(r.value().as_path()) : NONE, c.want);
  }
  EXPECT_EQ(str(vorx::format<"{}">(Path("..").normalize_lexically().error())),
            "parent reference `..` points outside of base directory");
}

TEST(PathCompare, SpellingsOfOnePathAreEqual) {
  EXPECT_EQ(Path("a/b"), Path("a//b/"));
  EXPECT_EQ(Path("a/./b"), Path("a/b/."));
  // A leading "." is a component of its own, unlike the inner and trailing ones above, so it makes
  // the paths differ.
  EXPECT_NE(Path("./a"), Path("a"));
  EXPECT_NE(Path("/a"), Path("a"));
  EXPECT_LT(Path("a/b"), Path("a/b/c"));
  EXPECT_LT(Path("/z"), Path("a"));   // RootDir sorts before Normal
  EXPECT_LT(Path("./z"), Path("a"));  // CurDir too
  // A comparison by bytes would give the opposite order, because '.' (0x2E) sorts before '/'
  // (0x2F).
  EXPECT_LT(Path("a/b"), Path("a.b"));  // by component, not by byte: "a" < "a.b"
  // Paths that compare equal must hash equal, or a hash container would miss one spelling of a
  // stored path. The next line asks the same of an owned and a borrowed path.
  EXPECT_EQ(std::hash<Path>()("a//b/"), std::hash<Path>()("a/b"));
  EXPECT_EQ(std::hash<PathBuf>()(PathBuf("x/./y")), std::hash<Path>()("x/y"));
  EXPECT_EQ(PathBuf("a/b/"), PathBuf("a/b"));
  // An owned and a borrowed path compare without a copy, either way round.
  const PathBuf owned = "x//y";
  EXPECT_TRUE(owned == Path("x/y"));
  EXPECT_TRUE(Path("x/y/") == owned);
  EXPECT_TRUE(owned < Path("x/z"));
  EXPECT_TRUE(Path("x") < owned);
}

TEST(PathText, DisplayDebugAndConversions) {
  // The bytes C3 A9 are a valid "é", while a lone FF is never valid UTF-8, so one path exercises
  // both outcomes. The string is named because p borrows its bytes.
  const std::string bytes = "/tmp/caf\xC3\xA9/\xFF";
  const Path p = std::string_view(bytes);
  // Display loses information: the invalid byte becomes U+FFFD, encoded as EF BF BD. The Debug
  // form below keeps it visible as an escape instead.
  EXPECT_EQ(str(vorx::format<"{}">(p.display())), "/tmp/café/\xEF\xBF\xBD");
  EXPECT_EQ(str(vorx::format<"{:?}">(p)), "\"/tmp/café/\\xFF\"");
  EXPECT_EQ(str(vorx::format<"{:?}">(PathBuf(p))), "\"/tmp/café/\\xFF\"");
  EXPECT_EQ(str(vorx::format<"{:?}">(p.components())),
            "Components([RootDir, Normal(\"tmp\"), Normal(\"café\"), Normal(\"\\xFF\")])");
  // iter gives the components as text, so the root shows up as "/" rather than as RootDir.
  EXPECT_EQ(str(vorx::format<"{:?}">(p.iter())), "Iter([\"/\", \"tmp\", \"café\", \"\\xFF\"])");
  EXPECT_EQ(str(vorx::format<"{:?}">(*Path("./..").components().next())), "CurDir");
  EXPECT_EQ(str(vorx::format<"{:?}">(*Path("..").components().next())), "ParentDir");
  // to_str is strict and gives nothing for invalid text; only to_string_lossy substitutes
  // characters.
  EXPECT_TRUE(p.to_str().is_none());
  EXPECT_EQ(str(p.to_string_lossy()), "/tmp/café/\xEF\xBF\xBD");
  EXPECT_EQ(std::string_view(*Path("ok").to_str()), "ok");

  auto text = PathBuf("a/b").into_string();
  ASSERT_TRUE(text.is_ok());
  EXPECT_EQ(str(text.value()), "a/b");
  auto back = PathBuf(p).into_string();
  ASSERT_TRUE(back.is_err());
  // The failed conversion hands the path back inside the error with every byte intact, so the
  // caller loses nothing.
  EXPECT_EQ(str(back.error().as_path()), bytes);

  // Every source a path is made from.
  const vorx::String s = vorx::String::from("s");
  const vorx::ffi::OsString o(vorx::ffi::OsStr("o"));
  const Path made[] = {"lit", (const char*)"ptr", vorx::Str("str"), std::string_view("sv"), vorx::ffi::OsStr("os"), s};
  const char* const spelled[] = {"lit", "ptr", "str", "sv", "os", "s"};
  // The two arrays are matched by index, so a new source needs its entry at the same position in
  // both.
  for (size_t i = 0; i < std::size(made); ++i) EXPECT_EQ(str(made[i]), spelled[i]);
  EXPECT_EQ(str(PathBuf(vorx::ffi::OsString(o)).as_path()), "o");
  EXPECT_EQ(str(PathBuf(vorx::String::from("t")).as_path()), "t");
}

}  // namespace
