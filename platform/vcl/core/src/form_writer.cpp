/*
 * Writes a component and what it contains as text in the form reader's syntax. WriteObject emits
 * the header, the properties and then the children from ChildComponents, recursing one indent
 * deeper for each level. WriteProperties goes through the properties of the object's class and
 * skips those that are not stored or have no spelling. The output gathers in FOut.
 */
#include "vcl/form_writer.h"

#include "form_children.h"
#include "form_text.h"
#include "vcl/properties.h"

namespace {

constexpr int IndentStep = 2;

class TFormWriter {
 public:
  explicit TFormWriter(TComponent& root) : FRoot(root) {}

  std::string Write() {
    WriteObject(FRoot, 0);
    // Moves the text out, so a writer serves for one Write.
    return std::move(FOut);
  }

 private:
  void Line(int depth, const std::string& text) {
    FOut.append(static_cast<std::size_t>(depth * IndentStep), ' ');
    FOut += text;
    FOut += '\n';
  }

  void WriteObject(TComponent& component, int depth) {
    const std::string name = component.Name().empty() ? "" : component.Name() + ": ";
    Line(depth, "object " + name + component.ClassName());
    WriteProperties(component, "", depth + 1);
    for (TComponent* child : ChildComponents(component, FRoot)) WriteObject(*child, depth + 1);
    Line(depth, "end");
  }

  void WriteProperties(const TObject& object, const std::string& prefix, int depth) {
    for (const TPropInfo* prop : object.ClassType().Properties()) {
      if (!prop->IsStored(object)) continue;
      const TPropValue value = prop->Get(object);
      if (prop->Kind() == TTypeKind::Object) {
        if (const TPersistent* sub = std::get<TPersistent*>(value)) {
          // A sub-object adds its name to the path and no depth: Name within Font becomes a single
          // Font.Name line.
          WriteProperties(*sub, prefix + prop->Name() + ".", depth);
        }
        continue;
      }
      if (prop->ReadOnly()) continue;  // it could not be read back
      const std::string path = prefix + prop->Name();
      if (prop->Kind() == TTypeKind::StringList) {
        WriteList(path, std::get<std::vector<std::string>>(value), depth);
        continue;
      }
      std::string text = ValueText(object, *prop, value);
      // Empty here means no spelling, not an empty value: an empty string comes back as '' and an
      // empty set as [].
      if (!text.empty()) Line(depth, path + " = " + text);
    }
  }

  void WriteList(const std::string& path, const std::vector<std::string>& lines, int depth) {
    Line(depth, path + ".Strings = (");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Line(depth + 1, QuoteFormString(lines[i]) + (i + 1 == lines.size() ? ")" : ""));
    }
  }

  // The value as the reader takes it; empty for one that cannot be written
  // (a handler bound in code, a reference to an unnamed component).
  std::string ValueText(const TObject& object, const TPropInfo& prop, const TPropValue& value) {
    switch (prop.Kind()) {
      case TTypeKind::String:
        return QuoteFormString(std::get<std::string>(value));
      case TTypeKind::Set: {
        const auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(value));
        std::string text;
        // Bit i stands for the name at index i, as in the reader: 5 gives the names at 0 and 2.
        for (std::size_t i = 0; i < prop.Type().Names.size(); ++i) {
          if (bits & (std::uint64_t{1} << i)) {
            text += (text.empty() ? "" : ", ") + prop.Type().Names[i];
          }
        }
        return "[" + text + "]";
      }
      default:
        return PropValueToText(object, prop, value);
    }
  }

  TComponent& FRoot;
  std::string FOut;
};

}  // namespace

std::string WriteComponentText(TComponent& root) { return TFormWriter(root).Write(); }
