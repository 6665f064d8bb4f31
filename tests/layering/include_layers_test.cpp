/*
 * Runs the include check on the real source tree and on small trees written to a scratch folder.
 * One made-up tree holds only permitted includes and must give an empty report. The other cases
 * each add one offending file to a common base and expect exactly one report line, matched by its
 * beginning.
 */
#include "tests/layering/include_layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Puts the whole report into the failure message, so that one run shows all wrong includes.
std::string Joined(const layering::Report& report) {
  std::string out;
  for (const std::string& line : report) out += line + "\n";
  return out;
}

TEST(IncludeLayers, TheSourceTreeFollowsTheArrows) {
  const layering::Report report = layering::CheckIncludeLayers(MARKSPLAT_SOURCE_DIR);
  EXPECT_TRUE(report.empty()) << Joined(report);
}

// A small tree of library files with the given contents.
struct Tree {
  ScratchDir dir;
  // Returns void because ASSERT_TRUE needs that; a failed write leaves only this function, and the
  // test itself goes on.
  void Add(const std::string& path, const std::string& text) const {
    // Write gets a path with folders in it, so these are made first.
    fs::create_directories(fs::path(dir.File(path)).parent_path());
    ASSERT_TRUE(dir.Write(path, text));
  }
  layering::Report Check() const { return layering::CheckIncludeLayers(dir.Path()); }
};

TEST(IncludeLayers, IncludesDownTheArrowsPass) {
  Tree tree;
  // "b.h" is found beside the includer and becomes host/b.h; the <vector> line is not a quoted
  // include and is ignored.
  tree.Add("host/a.h", "#pragma once\n#include <vector>\n#include \"b.h\"\n");
  tree.Add("host/b.h", "");
  tree.Add("platform/codecs/c.cpp", "#include \"host/a.h\"\n#include \"platform/p.h\"\n");
  tree.Add("platform/p.h", "");
  tree.Add("winobj/w.cpp", "#include \"platform/p.h\"\n");
  tree.Add("engine/e.h", "  #  include \"platform/p.h\"\n");
  tree.Add("engine/render_device.h", "#include \"engine/math/v.h\"\n");
  // Puts engine/e.h into the renderer's permitted set at second hand: render_device.h includes
  // math/v.h, which includes this.
  tree.Add("engine/math/v.h", "#include \"../e.h\"\n");
  tree.Add("menulib/effects/s.cpp", "#include \"engine/e.h\"\n#include \"menulib/m.h\"\n");
  tree.Add("menulib/m.h", "");
  // Neither header exists in the tree; both are judged by their folder alone.
  tree.Add("game/level/l.cpp", "#include \"menulib/effects/s.h\"\n#include \"game/records/r.h\"\n");
  // "generated.h" has no folder part, so it belongs to no layer and passes.
  tree.Add("frontend/main.cpp", "#include \"game/level/l.h\"\n#include \"winobj/w.h\"\n#include \"generated.h\"\n");
  // What the renderer interface includes, directly or through another header.
  tree.Add("renderer/gl/d.cpp",
           "#include \"engine/render_device.h\"\n#include \"engine/math/v.h\"\n#include \"engine/e.h\"\n"
           "#include \"platform/p.h\"\n#include \"renderer/gl/g.h\"\n");
  // Commented-out includes and texts that only look like includes.
  tree.Add("host/c.cpp", "// #include \"game/x.h\"\nconst char* s = \"#include \\\"game/x.h\\\"\";\n");
  const layering::Report report = tree.Check();
  EXPECT_TRUE(report.empty()) << Joined(report);
}

TEST(IncludeLayers, WrongIncludesAreNamedWithFileAndLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // the start of the report line
  };
  const std::vector<Case> cases = {
      {"engine/up.cpp", "#include \"menulib/m.h\"\n", "engine/up.cpp:1: includes \"menulib/m.h\": engine/ may not"},
      {"host/up.h", "\n\n#include \"platform/p.h\"\n", "host/up.h:3: includes \"platform/p.h\""},
      {"game/side.cpp", "#include \"winobj/w.h\"\n", "game/side.cpp:1: includes \"winobj/w.h\""},
      {"winobj/side.cpp", "#include \"engine/e.h\"\n", "winobj/side.cpp:1:"},
      {"platform/up.cpp", "#include \"renderer/gl/g.h\"\n", "platform/up.cpp:1:"},
      {"menulib/effects/up.cpp", "#include \"game/g.h\"\n", "menulib/effects/up.cpp:1:"},
      {"engine/rel.cpp", "#include \"../game/g.h\"\n", "engine/rel.cpp:1: includes \"../game/g.h\""},
      {"game/tool.cpp", "#include \"tools/writers/w.h\"\n", "game/tool.cpp:1: includes \"tools/writers/w.h\": tools/"},
      {"renderer/gl/r.cpp", "#include \"engine/render_device.h\"\n#include \"engine/scene/n.h\"\n",
       "renderer/gl/r.cpp:2: includes \"engine/scene/n.h\": the renderer module"},
      {"renderer/gl/m.cpp", "#include \"menulib/m.h\"\n", "renderer/gl/m.cpp:1:"},
  };
  for (const Case& c : cases) {
    // The cases share the assertions below, so the trace tells which file failed.
    SCOPED_TRACE(c.file);
    Tree tree;
    // The interface reaches engine/e.h but not engine/scene/n.h, so renderer/gl/r.cpp passes on
    // its first line and is reported for its second.
    tree.Add("engine/render_device.h", "#include \"engine/e.h\"\n");
    tree.Add("engine/e.h", "");
    tree.Add("engine/scene/n.h", "");
    // Has to exist for the "../game/g.h" case, since Resolve takes the path beside the includer
    // only when a file is there.
    tree.Add("game/g.h", "");
    tree.Add(c.file, c.text);
    const layering::Report report = tree.Check();
    // An assertion rather than an expectation, because the next line reads report[0].
    ASSERT_EQ(report.size(), 1u) << Joined(report);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(report[0].rfind(c.expected, 0), 0u) << report[0];
  }
}

}  // namespace
