// Resource compiler: reads a folder's resource manifest and writes a C++ source holding the
// resource table, which registers itself with the program's module at start-up.
//
// Manifest lines (blank lines and lines starting with '#' are ignored):
//   <TYPE> <NAME> <file>          BITMAP, CURSOR, ICON, RCDATA or any other word (a named type)
//   <TYPE> <NAME> "text"          inline data: the UTF-8 bytes of the text
//   STRING <number> "text"        one string of a string table
// Names are numbers or words (compared without case); files are relative to the manifest.
// Cursor and icon files become the platform's image entries plus one group entry.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_STRING = 6, RT_RCDATA = 10, RT_GROUP_CURSOR = 12,
              RT_GROUP_ICON = 14;

struct Ident {
  int Id = 0;
  std::string Text; // upper case; empty for a number
};

struct Entry {
  Ident Type;
  Ident Name;
  std::vector<std::uint8_t> Data;
};

struct Failure {
  std::string Message;
};

[[noreturn]] void fail(const std::string& AMessage) { throw Failure{AMessage}; }

std::string upper(std::string AText) {
  for (auto& c : AText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return AText;
}

Ident ident_of(const std::string& AToken) {
  Ident ident;
  bool number = !AToken.empty() && AToken.find_first_not_of("0123456789") == std::string::npos;
  if (number) {
    unsigned long value = std::stoul(AToken);
    if (value > 0xFFFF) fail("number out of range: " + AToken);
    ident.Id = static_cast<int>(value);
  } else {
    ident.Text = upper(AToken);
  }
  return ident;
}

std::vector<std::uint8_t> read_file(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) fail("cannot read " + APath);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint16_t u16(const std::vector<std::uint8_t>& A, std::size_t AAt) {
  if (AAt + 2 > A.size()) fail("truncated image file");
  return static_cast<std::uint16_t>(A[AAt] | (A[AAt + 1] << 8));
}

std::uint32_t u32(const std::vector<std::uint8_t>& A, std::size_t AAt) {
  if (AAt + 4 > A.size()) fail("truncated image file");
  return static_cast<std::uint32_t>(A[AAt] | (A[AAt + 1] << 8) | (A[AAt + 2] << 16) |
                                    (static_cast<std::uint32_t>(A[AAt + 3]) << 24));
}

void put16(std::vector<std::uint8_t>& A, std::uint32_t V) {
  A.push_back(static_cast<std::uint8_t>(V));
  A.push_back(static_cast<std::uint8_t>(V >> 8));
}

void put32(std::vector<std::uint8_t>& A, std::uint32_t V) {
  put16(A, V & 0xFFFF);
  put16(A, V >> 16);
}

// Splits a line into words and one optional quoted text (with C escapes).
std::vector<std::string> tokens_of(const std::string& ALine, bool& AQuoted) {
  std::vector<std::string> tokens;
  AQuoted = false;
  std::size_t i = 0;
  while (i < ALine.size()) {
    if (ALine[i] == ' ' || ALine[i] == '\t' || ALine[i] == '\r') {
      ++i;
    } else if (ALine[i] == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < ALine.size()) {
        char c = ALine[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < ALine.size()) {
          char e = ALine[i++];
          switch (e) {
          case 'n':
            text += '\n';
            break;
          case 't':
            text += '\t';
            break;
          case 'r':
            text += '\r';
            break;
          case '0':
            text += '\0';
            break;
          default:
            text += e;
            break;
          }
        } else {
          text += c;
        }
      }
      if (!closed) fail("unterminated text");
      tokens.push_back(text);
      AQuoted = true;
    } else {
      std::size_t end = ALine.find_first_of(" \t\r", i);
      tokens.push_back(ALine.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? ALine.size() : end;
    }
  }
  return tokens;
}

std::u16string utf16_of(const std::string& AText) {
  std::u16string out;
  for (std::size_t i = 0; i < AText.size();) {
    unsigned char c = static_cast<unsigned char>(AText[i]);
    std::uint32_t cp;
    int extra;
    if (c < 0x80)
      cp = c, extra = 0;
    else if ((c & 0xE0) == 0xC0)
      cp = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0)
      cp = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0)
      cp = c & 0x07, extra = 3;
    else
      fail("invalid UTF-8 in text");
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= AText.size()) fail("invalid UTF-8 in text");
      cp = (cp << 6) | (static_cast<unsigned char>(AText[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

struct Compiler {
  std::vector<Entry> Entries;
  std::map<int, std::map<int, std::u16string>> Strings; // block -> index -> text
  int NextImageId = 1;
  std::vector<std::string> Inputs;

  void add_images(const Ident& AName, const std::vector<std::uint8_t>& AFile, bool ACursor) {
    if (u16(AFile, 0) != 0 || u16(AFile, 2) != (ACursor ? 2 : 1))
      fail(ACursor ? "not a cursor file" : "not an icon file");
    std::uint16_t count = u16(AFile, 4);
    std::vector<std::uint8_t> group;
    put16(group, 0);
    put16(group, ACursor ? 2 : 1);
    put16(group, count);
    for (std::uint16_t i = 0; i < count; ++i) {
      std::size_t at = 6 + 16u * i;
      std::uint8_t width = AFile.at(at), height = AFile.at(at + 1);
      std::uint32_t size = u32(AFile, at + 8), offset = u32(AFile, at + 12);
      if (static_cast<std::size_t>(offset) + size > AFile.size()) fail("image data outside the file");
      std::vector<std::uint8_t> image(AFile.begin() + offset, AFile.begin() + offset + size);
      int id = NextImageId++;
      if (id > 0xFFFF) fail("too many images");
      Entry e;
      e.Type.Id = ACursor ? RT_CURSOR : RT_ICON;
      e.Name.Id = id;
      std::uint16_t planes = 1, bits = 32;
      if (image.size() >= 16 && u32(image, 0) == 40) {
        planes = u16(image, 12);
        bits = u16(image, 14);
      }
      if (ACursor) {
        put16(e.Data, u16(AFile, at + 4)); // hot spot
        put16(e.Data, u16(AFile, at + 6));
        e.Data.insert(e.Data.end(), image.begin(), image.end());
        put16(group, width ? width : 256);
        put16(group, (height ? height : 256) * 2u);
        put16(group, planes);
        put16(group, bits);
        put32(group, size + 4);
      } else {
        e.Data = image;
        group.push_back(width);
        group.push_back(height);
        group.push_back(AFile.at(at + 2));
        group.push_back(0);
        put16(group, u16(AFile, at + 4) ? u16(AFile, at + 4) : planes);
        put16(group, u16(AFile, at + 6) ? u16(AFile, at + 6) : bits);
        put32(group, size);
      }
      put16(group, static_cast<std::uint32_t>(id));
      Entries.push_back(std::move(e));
    }
    Entry g;
    g.Type.Id = ACursor ? RT_GROUP_CURSOR : RT_GROUP_ICON;
    g.Name = AName;
    g.Data = std::move(group);
    Entries.push_back(std::move(g));
  }

  void line(const std::string& ALine, const std::string& ADir) {
    bool quoted = false;
    auto tokens = tokens_of(ALine, quoted);
    if (tokens.empty() || tokens[0][0] == '#') return;
    if (tokens.size() != 3) fail("expected: TYPE NAME (file | \"text\")");
    std::string type = upper(tokens[0]);
    Ident name = ident_of(tokens[1]);
    if (type == "STRING") {
      if (!name.Text.empty() || !quoted) fail("expected: STRING <number> \"text\"");
      auto& block = Strings[(name.Id >> 4) + 1];
      if (block.count(name.Id & 15)) fail("string " + tokens[1] + " given twice");
      block[name.Id & 15] = utf16_of(tokens[2]);
      return;
    }
    std::vector<std::uint8_t> data;
    if (quoted) {
      data.assign(tokens[2].begin(), tokens[2].end());
    } else {
      std::string path = tokens[2][0] == '/' ? tokens[2] : ADir + "/" + tokens[2];
      Inputs.push_back(path);
      data = read_file(path);
    }
    if (type == "CURSOR" || type == "ICON") {
      if (quoted) fail(type + " needs a file");
      add_images(name, data, type == "CURSOR");
      return;
    }
    Entry e;
    e.Name = name;
    if (type == "BITMAP") {
      e.Type.Id = RT_BITMAP;
      // The table keeps a bitmap without its file header, as the platform does.
      if (data.size() >= 14 && data[0] == 'B' && data[1] == 'M') data.erase(data.begin(), data.begin() + 14);
    } else if (type == "RCDATA") {
      e.Type.Id = RT_RCDATA;
    } else {
      e.Type = ident_of(tokens[0]);
    }
    e.Data = std::move(data);
    Entries.push_back(std::move(e));
  }

  void finish_strings() {
    for (auto& [block, strings] : Strings) {
      if (block > 0xFFFF) fail("string number out of range");
      Entry e;
      e.Type.Id = RT_STRING;
      e.Name.Id = block;
      for (int i = 0; i < 16; ++i) {
        auto it = strings.find(i);
        std::u16string text = it == strings.end() ? std::u16string() : it->second;
        put16(e.Data, static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text) put16(e.Data, c);
      }
      Entries.push_back(std::move(e));
    }
  }
};

std::string text_literal(const std::string& AText) {
  std::ostringstream out;
  out << "u\"";
  for (char c : AText) {
    if (c == '"' || c == '\\') out << '\\';
    out << c;
  }
  out << '"';
  return out.str();
}

void write_source(const Compiler& AC, const std::string& APath) {
  std::ostringstream out;
  out << "// Generated by rescomp from a resource manifest; do not edit.\n";
  out << "#include \"platform/win/resources.h\"\n\nnamespace {\n";
  for (std::size_t i = 0; i < AC.Entries.size(); ++i) {
    const auto& data = AC.Entries[i].Data;
    out << "alignas(4) const std::uint8_t kData" << i << "[] = {";
    if (data.empty()) out << "0";
    for (std::size_t k = 0; k < data.size(); ++k) {
      if (k % 24 == 0) out << "\n ";
      out << ' ' << static_cast<int>(data[k]) << ',';
    }
    out << "};\n";
  }
  out << "const kx::win::ResourceEntry kEntries[] = {\n";
  for (std::size_t i = 0; i < AC.Entries.size(); ++i) {
    const Entry& e = AC.Entries[i];
    out << "  {" << e.Type.Id << ", " << (e.Type.Text.empty() ? "nullptr" : text_literal(e.Type.Text)) << ", "
        << e.Name.Id << ", " << (e.Name.Text.empty() ? "nullptr" : text_literal(e.Name.Text)) << ", kData"
        << i << ", " << e.Data.size() << "},\n";
  }
  if (AC.Entries.empty()) out << "  {0, nullptr, 0, nullptr, nullptr, 0},\n";
  out << "};\n";
  out << "struct Registrar {\n  Registrar() { kx::win::RegisterResources(kEntries, " << AC.Entries.size()
      << "); }\n};\n";
  out << "const Registrar kRegistrar;\n} // namespace\n";
  std::string text = out.str();
  // Only rewrite a changed file, so unchanged resources do not rebuild their program.
  std::ifstream old(APath, std::ios::binary);
  std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  if (previous == text) return;
  std::ofstream file(APath, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) fail("cannot write " + APath);
}

} // namespace

int main(int argc, char** argv) {
  std::string manifest, output, depfile;
  int id_base = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--id-base" && i + 1 < argc)
      id_base = std::atoi(argv[++i]);
    else if (arg == "--depfile" && i + 1 < argc)
      depfile = argv[++i];
    else if (manifest.empty())
      manifest = arg;
    else
      output = arg;
  }
  if (manifest.empty() || output.empty()) {
    std::cerr << "usage: rescomp [--id-base N] [--depfile FILE] MANIFEST OUTPUT.cpp\n";
    return 2;
  }
  Compiler compiler;
  compiler.NextImageId = id_base;
  std::size_t slash = manifest.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : manifest.substr(0, slash);
  std::ifstream in(manifest);
  if (!in) {
    std::cerr << manifest << ": cannot read\n";
    return 1;
  }
  std::string text;
  int number = 0;
  try {
    while (std::getline(in, text)) {
      ++number;
      compiler.line(text, dir);
    }
    compiler.finish_strings();
    write_source(compiler, output);
  } catch (const Failure& f) {
    std::cerr << manifest << ":" << number << ": " << f.Message << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << manifest << ":" << number << ": " << e.what() << "\n";
    return 1;
  }
  if (!depfile.empty()) {
    std::ofstream dep(depfile);
    dep << output << ":";
    for (auto& input : compiler.Inputs) dep << " " << input;
    dep << "\n";
  }
  return 0;
}
