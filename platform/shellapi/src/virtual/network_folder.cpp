// Network on the desktop: the network file systems mounted here. A share is
// never looked into before it is opened: a server that does not answer
// must not hold up the listing of the folder that shows it.
#include "com/name_escapes.h"
#include "items/natural_compare.h"
#include "virtual/link_targets.h"
#include "virtual/source_folder.h"
#include "virtual/sources/mountinfo_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

constexpr const char* kNetworkParsingName = "::{208D2C60-3AEA-1069-A2D7-08002B30309D}";

// The attributes and the icon are constants, so showing a share asks nothing of its server. Keep
// it that way when adding to the entry methods: TargetAttributes, for one, calls stat on the path.
class NetworkFolder final : public SourceFolder<NetworkShare> {
 public:
  NetworkFolder() : SourceFolder(kNetworkShareItem) {}

 protected:
  // Joins both inputs of ReadSource, so a change in either path changes the key.
  std::string SourceKey() const override { return MountInfoPath() + "\n" + GvfsDir(); }
  std::vector<NetworkShare> ReadSource() override {
    return ReadNetworkShares(MountInfoPath(), GvfsDir());
  }
  std::string_view KeyOf(const NetworkShare& share) const override { return share.path; }
  bool IsFolder(const NetworkShare&) const override { return true; }
  HRESULT EntrySubject(const NetworkShare& share, MenuSubject* subject) override {
    subject->kind = SubjectKind::kNetworkMount;
    subject->path = share.path;
    subject->is_folder = true;
    return S_OK;
  }

  std::string EntryName(const NetworkShare& share, SHGDNF flags) override {
    if ((flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) == 0) {
      return EscapeName(share.name, false);
    }
    return TargetParsingName(share.path, flags, kNetworkParsingName);
  }
  SFGAOF EntryAttributes(const NetworkShare&) override { return SFGAO_FOLDER | SFGAO_HASSUBFOLDER; }
  const char* EntryIcon(const NetworkShare&, bool) override { return "folder-remote"; }

  int CompareEntries(LPARAM, const NetworkShare* a, const NetworkShare* b) override {
    // A null entry sorts after a real one.
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    // Compares the names as read, while EntryName shows them escaped.
    return NaturalCompare(a->name, b->name);
  }

  // Uses TargetFolder and not BindTarget, whose stat could wait on a silent server; S_OK therefore
  // does not tell that the share can be reached. Keys are absolute host paths, so one without a
  // leading slash cannot be a share.
  HRESULT BindEntry(std::string_view key, ComPtr<NamespaceFolder>* folder) override {
    if (key[0] != '/') return E_INVALIDARG;
    *folder = TargetFolder(std::string(key));
    return S_OK;
  }
};

}  // namespace

const SpecialItem& NetworkItem() {
  static const FixedSpecialItem row(
      {kNetworkItem, "Network", kNetworkParsingName, "network-workgroup"},
      NewFolder<NetworkFolder>);
  return row;
}

}  // namespace shellns
