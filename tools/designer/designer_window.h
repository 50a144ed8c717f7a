// nestora-designer's main window: the menus, the palette and the object
// inspector, over the design surface whose form is a window of its own.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "design_surface.h"
#include "object_inspector.h"
#include "palette_bar.h"
#include "vcl/packages.h"

class TDesignerWindow : public QMainWindow {
 public:
  TDesignerWindow();
  ~TDesignerWindow() override;

  // Loads a package and shows its classes; EPackageError for a file the
  // loader refuses or a package that is loaded already.
  void LoadPackage(const std::string& fileName);
  const std::vector<std::unique_ptr<TPackage>>& Packages() const { return FPackages; }

  // The form from a file; an error is passed on and the form kept.
  void OpenFile(const QString& fileName);
  // Writes the form; false (the user told) when the file cannot be written.
  bool SaveFile(const QString& fileName);
  const QString& FileName() const { return FFileName; }

  TDesignSurface& Surface() { return FSurface; }
  TObjectInspector& Inspector() { return *FInspector; }
  TPaletteBar& Palette() { return *FPalette; }

  // A picture of the main window and the form as they lie on the screen.
  QImage Screenshot() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  // Asks about unsaved changes: true to go on (saved or discarded).
  bool MaybeSave();
  void NewForm();
  void Open();
  bool Save();
  bool SaveAs();
  void InstallPackage();
  void ShowPackages();
  void SelectionChanged();
  void UpdateTitle();
  void Warn(const QString& text);

  TDesignSurface FSurface;
  std::vector<std::unique_ptr<TPackage>> FPackages;
  TPaletteBar* FPalette;
  QLabel* FSelected;
  TObjectInspector* FInspector;
  QString FFileName;
};
