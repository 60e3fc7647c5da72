// Dialogs answered by a script in place of a user. The script's grammar is in Dialog.h.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/dialog/Internal.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"

namespace plat {
namespace {

// Answers dialogs from a parsed script, so that no window is needed. SetDialogScript splits the
// text into blocks of steps, one block for each "dialog" line, and OpenScriptedView hands the next
// block to each dialog that opens. The view then plays its steps through the same Press and Pick
// calls that the on-screen dialogs use, so the procedure is notified alike. The script and its
// position are static and shared by all dialogs. Whatever cannot be carried out ends the process
// through Fail.
struct ScriptStep {
    int iLine = 0;
    std::string sVerb{};
    int iControl = 0;
    std::string sArgument{}; // the rest of the line, without blanks around it
};

struct ScriptBlock {
    int iDialog = 0; // 0: whichever dialog comes
    std::vector<ScriptStep> steps{};
};

// uNextBlock only moves forward. Once it reaches the end, further dialogs get an empty block.
struct Script {
    std::vector<ScriptBlock> blocks;
    size_t uNextBlock = 0;
};

// No value means no script at all. A script without blocks is still a script and answers every
// dialog.
std::optional<Script> s_Script;
// Set once a script has been chosen or ruled out, after which the environment is not asked again.
bool s_bScriptChosen = false;

// The carriage return counts as a blank so that files with CRLF line ends parse the same. For " a
// b " the first and last places are 1 and 3, which gives a length of 3.
std::string_view Trim(std::string_view text) {
    const size_t uFirst = text.find_first_not_of(" \t\r");
    if (uFirst == std::string_view::npos) {
        return {};
    }
    return text.substr(uFirst, text.find_last_not_of(" \t\r") - uFirst + 1);
}

// Also on stderr, because whoever runs a script is looking there for the reason.
[[noreturn]] void Fail(int iLine, const std::string &sWhat) {
    Log("Dialog script, step %d: %s", iLine, sWhat.c_str());
    std::fprintf(stderr, "Dialog script, step %d: %s\n", iLine, sWhat.c_str());
    // exit does not unwind the stack, so open views are not destroyed. As this never returns,
    // callers need no path for the failed case.
    std::exit(DIALOG_SCRIPT_FAILED);
}

// "verb [control] [argument]"
ScriptStep ParseStep(int iLine, std::string_view text) {
    ScriptStep step{.iLine = iLine};
    const size_t uVerbEnd = std::min(text.find_first_of(" \t"), text.size());
    step.sVerb = text.substr(0, uVerbEnd);
    std::string_view rest = Trim(text.substr(uVerbEnd));
    const auto [pEnd, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), step.iControl);
    // "select 1007 1280x720" gives control 1007 and the argument "1280x720". Where no number
    // follows the verb, as in "dump FILE", the control stays 0 and the whole rest is the argument.
    if (error == std::errc()) {
        rest.remove_prefix(static_cast<size_t>(pEnd - rest.data()));
    }
    step.sArgument = Trim(rest);
    return step;
}

Script ParseScript(std::string_view text) {
    Script script;
    int iLine = 0;
    while (!text.empty()) {
        // Without a further separator the piece runs to the end of the text. The min below then
        // keeps the removal from going one past it.
        const size_t uEnd = std::min(text.find_first_of("\n;"), text.size());
        const std::string_view line = Trim(text.substr(0, uEnd));
        text.remove_prefix(std::min(uEnd + 1, text.size()));
        // Blank pieces count too, and so does each part between semicolons: in "dialog 130;;click
        // 1" the click is step 3.
        ++iLine;
        if (line.empty()) {
            continue;
        }
        const ScriptStep step = ParseStep(iLine, line);
        if (step.sVerb == "dialog") {
            script.blocks.push_back({.iDialog = step.iControl});
        } else {
            // Steps ahead of any "dialog" line go into a block with dialog 0, which fits whichever
            // dialog comes first.
            if (script.blocks.empty()) {
                script.blocks.emplace_back();
            }
            script.blocks.back().steps.push_back(step);
        }
    }
    return script;
}

std::string ReadScriptText(const char *szScript) {
    if (szScript[0] != '@') {
        return szScript;
    }
    std::ifstream file(szScript + 1, std::ios::binary);
    if (!file) {
        Fail(0, std::string("cannot read ") + (szScript + 1));
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void ChooseScript() {
    if (!s_bScriptChosen) {
        // An unset variable passes null, which leaves no script but still marks the choice as
        // made.
        SetDialogScript(std::getenv(DIALOG_SCRIPT_VARIABLE));
    }
}

// "#2" is the third entry; anything else is an entry's text.
int FindItem(const ControlState &control, const std::string &sWanted) {
    // The number is not checked against the list here; the "select" step does that itself.
    if (sWanted.starts_with('#')) {
        return std::atoi(sWanted.c_str() + 1);
    }
    for (size_t u = 0; u < control.items.size(); ++u) {
        // The bytes must match exactly and the first of equal entries wins. Entries are in code
        // page 1250, so a script's Polish letters must be too.
        if (control.items[u] == sWanted) {
            return static_cast<int>(u);
        }
    }
    return NO_SELECTION;
}

bool ReadFlag(const ScriptStep &step) {
    if (step.sArgument != "0" && step.sArgument != "1") {
        Fail(step.iLine, step.sVerb + " needs 0 or 1");
    }
    return step.sArgument == "1";
}

const char *DescribeKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return "label";
    case ControlKind::Button:
        return "button";
    case ControlKind::DefaultButton:
        return "default button";
    case ControlKind::CheckBox:
        return "check box";
    case ControlKind::ComboBox:
        return "combo box";
    }
    return "?";
}

void DumpDialog(const OpenDialog &dialog, const ScriptStep &step) {
    // Opened for appending, so several dumps to one file follow each other in the order of the
    // steps.
    const FilePtr pFile = OpenFile(step.sArgument.c_str(), "at");
    if (!pFile) {
        Fail(step.iLine, "cannot write " + step.sArgument);
    }
    std::fprintf(pFile.get(), "dialog %d\n", dialog.pTemplate->iId);
    for (const ControlState &control : dialog.controls) {
        std::fprintf(pFile.get(), "%d %s, %s", control.layout.iId,
                     DescribeKind(control.layout.kind), control.bEnabled ? "enabled" : "disabled");
        if (control.layout.kind == ControlKind::CheckBox) {
            std::fprintf(pFile.get(), ", %s", control.bChecked ? "checked" : "unchecked");
        }
        if (control.layout.kind == ControlKind::ComboBox) {
            std::fprintf(pFile.get(), ", #%d of", control.iSelection);
            for (const std::string &sItem : control.items) {
                std::fprintf(pFile.get(), " \"%s\"", sItem.c_str());
            }
        }
        std::fprintf(pFile.get(), ": \"%s\"\n", control.sText.c_str());
    }
}

class ScriptedView final : public DialogView {
public:
    explicit ScriptedView(ScriptBlock block) : m_Block(std::move(block)) {}

    void RunUntilEnded(OpenDialog &dialog) override {
        // Steps left over once the dialog has ended are an error and not skipped, so a dialog that
        // closes too early is noticed.
        for (const ScriptStep &step : m_Block.steps) {
            if (dialog.bEnded) {
                Fail(step.iLine, "the dialog has closed already");
            }
            RunStep(dialog, step);
        }
        if (!dialog.bEnded) {
            PressDefaultButton(dialog);
        }
        // Reached when the default button did not end the dialog either. Waiting would hang an
        // unattended run, so it fails, as step 0 because no step is to blame.
        if (!dialog.bEnded) {
            Fail(0, "dialog " + std::to_string(dialog.pTemplate->iId) + " stays open");
        }
    }

private:
    static ControlState &FindControl(OpenDialog &dialog, const ScriptStep &step) {
        ControlState *pControl = dialog.FindControl(step.iControl);
        if (!pControl) {
            Fail(step.iLine, "the dialog has no control " + std::to_string(step.iControl));
        }
        return *pControl;
    }

    // A user could not operate a disabled control, so a script may not either. The "expect" steps
    // use FindControl, as they only look.
    static ControlState &FindUsableControl(OpenDialog &dialog, const ScriptStep &step) {
        ControlState &control = FindControl(dialog, step);
        if (!control.bEnabled) {
            Fail(step.iLine, "control " + std::to_string(step.iControl) + " is disabled");
        }
        return control;
    }

    static void Expect(const ScriptStep &step, bool bMet, const std::string &sFound) {
        if (!bMet) {
            Fail(step.iLine, step.sVerb + " " + std::to_string(step.iControl) + " " +
                                 step.sArgument + ": found " + sFound);
        }
    }

    static void RunStep(OpenDialog &dialog, const ScriptStep &step) {
        const std::string &sVerb = step.sVerb;
        if (sVerb == "click") {
            // Called for its checks alone: the control must exist and be enabled.
            FindUsableControl(dialog, step);
            PressControl(dialog, step.iControl);
        } else if (sVerb == "check") {
            // Pressing is what flips the box, so it is pressed only when the state differs. "check
            // 1021 1" on a checked box sends no notification.
            if (FindUsableControl(dialog, step).bChecked != ReadFlag(step)) {
                PressControl(dialog, step.iControl);
            }
        } else if (sVerb == "select") {
            const int iIndex = FindItem(FindUsableControl(dialog, step), step.sArgument);
            // Covers both a text that was not found, which is -1, and a number past the end, such
            // as "#3" in a list of three.
            if (iIndex < 0 || iIndex >= std::ssize(FindControl(dialog, step).items)) {
                Fail(step.iLine, "the list has no entry " + step.sArgument);
            }
            PickComboBoxItem(dialog, step.iControl, iIndex);
        } else if (sVerb == "cancel") {
            PressCancel(dialog);
        } else if (sVerb == "close") {
            PressCloseBox(dialog);
        } else if (sVerb == "expect-text") {
            // The step's argument was trimmed when parsed, so the control's text has to be trimmed
            // as well to compare equal.
            const std::string sText(Trim(FindControl(dialog, step).sText));
            Expect(step, sText == step.sArgument, '"' + sText + '"');
        } else if (sVerb == "expect-enabled") {
            const bool bEnabled = FindControl(dialog, step).bEnabled;
            Expect(step, bEnabled == ReadFlag(step), bEnabled ? "1" : "0");
        } else if (sVerb == "expect-checked") {
            const bool bChecked = FindControl(dialog, step).bChecked;
            Expect(step, bChecked == ReadFlag(step), bChecked ? "1" : "0");
        } else if (sVerb == "expect-selected") {
            const ControlState &control = FindControl(dialog, step);
            Expect(step, control.iSelection == FindItem(control, step.sArgument),
                   "#" + std::to_string(control.iSelection));
        } else if (sVerb == "dump") {
            DumpDialog(dialog, step);
        } else {
            Fail(step.iLine, "unknown step \"" + sVerb + '"');
        }
    }

    const ScriptBlock m_Block;
};

} // namespace

void SetDialogScript(const char *szScript) {
    s_bScriptChosen = true;
    // The old script goes before the new one is read, and the new one starts at its first block.
    s_Script.reset();
    if (szScript) {
        s_Script = ParseScript(ReadScriptText(szScript));
    }
}

// May read the environment and the script file on its first call, and so may end the process if
// that file cannot be read.
bool HasDialogScript() {
    ChooseScript();
    return s_Script.has_value();
}

std::unique_ptr<DialogView> OpenScriptedView(OpenDialog &dialog) {
    ChooseScript();
    // Needs a script to be there, so HasDialogScript must have returned true before.
    Script &script = *s_Script;
    if (script.uNextBlock >= script.blocks.size()) {
        return std::make_unique<ScriptedView>(ScriptBlock{});
    }
    // The position moves on as the dialog opens, so a dialog opened while this one is still
    // running takes the block after it.
    ScriptBlock &block = script.blocks[script.uNextBlock++];
    if (block.iDialog != 0 && block.iDialog != dialog.pTemplate->iId) {
        Fail(0, "dialog " + std::to_string(dialog.pTemplate->iId) +
                    " opened where the script has " + "steps for dialog " +
                    std::to_string(block.iDialog));
    }
    // The view gets a copy of the block, so its steps stay valid if SetDialogScript replaces the
    // script meanwhile.
    return std::make_unique<ScriptedView>(block);
}

} // namespace plat
