/*
 * Copies GIO's icon name before freeing it and falls back to text-x-generic when there is none.
 */
#include "guessed_icons.h"

#include <gio/gio.h>

std::string GuessedTypeIcon(const std::string& name) {
  gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, nullptr);
  gchar* icon = g_content_type_get_generic_icon_name(type);
  std::string text = icon != nullptr ? icon : "text-x-generic";
  g_free(icon);
  g_free(type);
  return text;
}
