#include "GimpSession.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGimpConsole = "gimp-console-2.10";
constexpr const char* kGimp = "gimp-2.10";
constexpr const char* kSystemPlugins = "/usr/lib/gimp/2.0/plug-ins";
constexpr const char* kSystemScripts = "/usr/share/gimp/2.0/scripts";
// GIMP's plug-ins the tests use: the batch interpreter (and its server) and PNG files.
constexpr const char* kGimpPlugins[] = {"script-fu", "file-png"};
// What Script-Fu reads when it starts.
constexpr const char* kScriptFuInit[] = {"script-fu.init", "script-fu-compat.init", "plug-in-compat.init"};

bool OnPath(const std::string& program)
{
    return RunCommand("command -v " + program).status == 0;
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    ASSERT_TRUE(out.flush()) << path;
}

// Script-Fu helpers, evaluated before each test program:
//   (dozerid-attempt thunk): the thunk's value, or ("error" message) when it raised one.
//   (dozerid-export img folder tag port): each layer top first as folder/tag-N.png and the
//     visible composite as folder/tag-visible.png, at 16 bits unless the image has 8, and a line
//     per layer to port: layer TAB tag TAB N TAB name TAB opacity TAB visible TAB has-mask.
constexpr const char* kHelpers = R"scheme(
(define (dozerid-attempt thunk)
  (call/cc
    (lambda (exit)
      (let ((previous *error-hook*))
        (set! *error-hook*
          (lambda what (set! *error-hook* previous) (exit (list "error" (car what)))))
        (let ((value (thunk)))
          (set! *error-hook* previous)
          value)))))

(define (dozerid-save img drawable path)
  (file-png-save2 RUN-NONINTERACTIVE img drawable path path 0 1 0 0 0 0 0 0 1))

(define (dozerid-field port value)
  (display "\t" port)
  (display value port))

(define (dozerid-export img folder tag port)
  (let ((precision (car (gimp-image-get-precision img))))
    (if (not (or (= precision PRECISION-U8-GAMMA) (= precision PRECISION-U16-GAMMA)))
        (gimp-image-convert-precision img PRECISION-U16-GAMMA)))
  (let* ((layers (gimp-image-get-layers img))
         (count (car layers))
         (ids (cadr layers)))
    (let loop ((index 0))
      (if (< index count)
          (let ((layer (aref ids index))
                (path (string-append folder "/" tag "-" (number->string index) ".png")))
            (dozerid-save img layer path)
            (display "layer" port)
            (dozerid-field port tag)
            (dozerid-field port index)
            (dozerid-field port (car (gimp-item-get-name layer)))
            (dozerid-field port (car (gimp-layer-get-opacity layer)))
            (dozerid-field port (car (gimp-item-get-visible layer)))
            (dozerid-field port (if (= (car (gimp-layer-get-mask layer)) -1) 0 1))
            (newline port)
            (loop (+ index 1)))))
    (let ((visible (car (gimp-layer-new-from-visible img img "visible"))))
      (gimp-image-insert-layer img visible 0 0)
      (dozerid-save img visible (string-append folder "/" tag "-visible.png"))
      (gimp-image-remove-layer img visible))))
)scheme";

} // namespace

std::optional<std::string> GimpSession::Unavailable()
{
    if (std::string(GIMP_PLUGIN_FOLDER).empty())
        return "the GIMP plug-in was not built: libgimp2.0-dev is missing (scripts/setup.sh installs it)";
    if (!OnPath(kGimpConsole))
        return std::string(kGimpConsole) + " is not installed (scripts/setup.sh installs GIMP)";
    return std::nullopt;
}

GimpSession::GimpSession(const fs::path& folder)
    : folder(folder)
{
    fs::create_directories(folder / "plug-ins");
    fs::create_directories(folder / "scripts");
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "config");
    for (const char* plugin : kGimpPlugins)
        fs::create_directory_symlink(fs::path(kSystemPlugins) / plugin, folder / "plug-ins" / plugin);
    for (const char* script : kScriptFuInit)
        fs::create_symlink(fs::path(kSystemScripts) / script, folder / "scripts" / script);
    // Pictures open with their own profile, without asking.
    WriteText(folder / "gimprc",
        "(plug-in-path " + SchemeString((folder / "plug-ins").string()) + ")\n(script-fu-path "
            + SchemeString((folder / "scripts").string()) + ")\n(color-profile-policy keep)\n");
    WriteText(HelpersFile(), kHelpers);
    Install();
}

std::string GimpSession::HelpersFile() const
{
    return (folder / "helpers.scm").string();
}

void GimpSession::Install() const
{
    const CommandOutcome install = RunCommand("GIMP2_DIRECTORY='" + (folder / "installed").string() + "' "
        + INSTALL_SCRIPT + " " + GIMP_PLUGIN_FOLDER + " " + ENGINE_PLUGINS_DIR);
    ASSERT_EQ(install.status, 0) << install.output;
    fs::rename(folder / "installed" / "plug-ins" / "dozerid-gimp", folder / "plug-ins" / "dozerid-gimp");
}

std::string GimpSession::Environment() const
{
    // The engine keeps its user defaults in the home folder: the test's own. GIMP's libraries
    // keep memory until the end; the sanitizer build's leak checker is not meant for them.
    return "GIMP2_DIRECTORY='" + (folder / "profile").string() + "' HOME='" + (folder / "home").string()
        + "' XDG_CONFIG_HOME='" + (folder / "config").string() + "' ASAN_OPTIONS=detect_leaks=0 ";
}

std::string GimpSession::BatchOptions(const std::string& program) const
{
    const fs::path file = folder / "program.scm";
    WriteText(file, "(load " + SchemeString(HelpersFile()) + ")\n" + program + "\n");
    return " -d -f -g '" + (folder / "gimprc").string() + "' -b '(load " + SchemeString(file.string()) + ")'";
}

CommandOutcome GimpSession::RunHeadless(const std::string& program) const
{
    return RunCommand(Environment() + kGimpConsole + " -i" + BatchOptions(program) + " -b '(gimp-quit 0)'");
}

std::string GimpSession::WindowedCommand(const std::string& image, const std::string& program) const
{
    return Environment() + kGimp + " --no-splash" + BatchOptions(program) + " '" + image + "'";
}

std::string SchemeString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}
