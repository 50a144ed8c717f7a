/*
 * Asks GIO which applications suit a content type and starts them. The lookups copy id, name and
 * icon into plain Application values, so no GIO reference leaves these functions and a launch
 * finds its application again by id or file name. Launching on targets and launching a desktop
 * entry file share Launch; LaunchApplicationIn spawns by itself because it has to set the working
 * directory. The failure pointer must not be null, as it is written without a check.
 */
#include "menus/applications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace shellns {
namespace {

// The icon stays the application's own, so it is not released here. Icons that are not themed,
// such as image files, have no name to give and yield an empty string.
std::string IconNameOf(GAppInfo* app) {
  GIcon* icon = g_app_info_get_icon(app);
  if (icon == nullptr) return {};
  if (G_IS_THEMED_ICON(icon)) {
    const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
    if (names != nullptr && names[0] != nullptr) return names[0];
  }
  return {};
}

Application Describe(GAppInfo* app) {
  // GIO may have no id for an application; it becomes empty here, and ApplicationsFor drops such
  // entries.
  const char* id = g_app_info_get_id(app);
  return {id != nullptr ? id : "", g_app_info_get_display_name(app), IconNameOf(app)};
}

// A path becomes a file URI; anything with a scheme stays as it is.
GList* UriList(const std::vector<std::string>& targets) {
  GList* uris = nullptr;
  for (const std::string& target : targets) {
    char* uri = target.empty() || target[0] != '/' ? g_strdup(target.c_str())
                                                   : g_filename_to_uri(target.c_str(), nullptr,
                                                                       nullptr);
    if (uri != nullptr) uris = g_list_append(uris, uri);
  }
  return uris;
}

HRESULT Launch(GAppInfo* app, const std::vector<std::string>& targets, std::string* failure) {
  GList* uris = UriList(targets);
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_uris(app, uris, nullptr, &error);
  // The launch does not take over the list, so its nodes and strings are freed here, whether it
  // worked or not.
  g_list_free_full(uris, g_free);
  if (ok) return S_OK;
  *failure = std::string("Could not start ") + g_app_info_get_display_name(app) + ": " +
             (error != nullptr ? error->message : "unknown error");
  if (error != nullptr) g_error_free(error);
  return E_FAIL;
}

// _exit keeps the application from starting in the wrong folder, and skips the exit handlers and
// stream buffers copied from the parent.
void ChangeToFolder(gpointer folder) {
  // In the child, before exec: only async-signal-safe calls.
  if (chdir(static_cast<const char*>(folder)) != 0) _exit(127);
}

}  // namespace

std::string ContentTypeOf(const std::string& path, bool is_folder) {
  if (is_folder) return "inode/directory";
  g_autofree char* type = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
  return type != nullptr ? type : "application/octet-stream";
}

std::string ContentTypeDescription(const std::string& content_type) {
  g_autofree char* text = g_content_type_get_description(content_type.c_str());
  return text != nullptr ? text : content_type;
}

std::optional<Application> DefaultApplication(const std::string& content_type) {
  GAppInfo* app = g_app_info_get_default_for_type(content_type.c_str(), FALSE);
  if (app == nullptr) return std::nullopt;
  Application answer = Describe(app);
  g_object_unref(app);
  return answer;
}

std::vector<Application> ApplicationsFor(const std::string& content_type) {
  std::vector<Application> apps;
  GList* all = g_app_info_get_all_for_type(content_type.c_str());
  for (GList* l = all; l != nullptr; l = l->next) {
    Application app = Describe(G_APP_INFO(l->data));
    // The first entry with an id wins, so dropping repeats keeps GIO's order.
    const bool seen = std::any_of(apps.begin(), apps.end(),
                                  [&](const Application& a) { return a.id == app.id; });
    if (!seen && !app.id.empty()) apps.push_back(std::move(app));
  }
  g_list_free_full(all, g_object_unref);
  return apps;
}

std::optional<Application> TerminalApplication() {
  std::optional<Application> best;
  GList* all = g_app_info_get_all();
  for (GList* l = all; l != nullptr; l = l->next) {
    auto* info = G_DESKTOP_APP_INFO(l->data);
    const char* categories = g_desktop_app_info_get_categories(info);
    if (categories == nullptr || !g_app_info_should_show(G_APP_INFO(info))) continue;
    // Split so that only a whole category matches, not a longer one containing the word.
    g_auto(GStrv) list = g_strsplit(categories, ";", -1);
    if (!g_strv_contains(list, "TerminalEmulator")) continue;
    Application app = Describe(G_APP_INFO(info));
    // Keeping the smallest id makes the answer independent of the order in which GIO lists the
    // applications.
    if (!best || app.id < best->id) best = std::move(app);
  }
  g_list_free_full(all, g_object_unref);
  return best;
}

HRESULT LaunchApplication(const std::string& app_id, const std::vector<std::string>& targets,
                          std::string* failure) {
  GDesktopAppInfo* app = g_desktop_app_info_new(app_id.c_str());
  if (app == nullptr) {
    *failure = "No application \"" + app_id + "\" is installed.";
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  const HRESULT hr = Launch(G_APP_INFO(app), targets, failure);
  g_object_unref(app);
  return hr;
}

HRESULT LaunchApplicationIn(const std::string& app_id, const std::string& folder,
                            std::string* failure) {
  GDesktopAppInfo* app = g_desktop_app_info_new(app_id.c_str());
  if (app == nullptr) {
    *failure = "No application \"" + app_id + "\" is installed.";
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  // The callback's data is a plain gpointer, hence a writable copy; it must outlive the launch
  // call, whose child process reads it.
  std::string where = folder;
  GError* error = nullptr;
  const gboolean ok = g_desktop_app_info_launch_uris_as_manager(
      app, nullptr, nullptr, G_SPAWN_SEARCH_PATH, ChangeToFolder, where.data(), nullptr, nullptr,
      &error);
  HRESULT hr = S_OK;
  if (!ok) {
    *failure = std::string("Could not start ") + g_app_info_get_display_name(G_APP_INFO(app)) +
               ": " + (error != nullptr ? error->message : "unknown error");
    hr = E_FAIL;
  }
  if (error != nullptr) g_error_free(error);
  g_object_unref(app);
  return hr;
}

HRESULT LaunchDesktopFile(const std::string& file, std::string* failure) {
  // Loaded by file name, so the entry need not lie where GIO looks up ids.
  GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(file.c_str());
  if (app == nullptr) {
    *failure = "The settings entry " + file + " cannot be started.";
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  const HRESULT hr = Launch(G_APP_INFO(app), {}, failure);
  g_object_unref(app);
  return hr;
}

}  // namespace shellns
