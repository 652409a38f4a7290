#pragma once
#include <QKeySequence>
#include <vector>

class CMarkReckonView;

// Who carries out a command when the frame receives it.
enum class CmdTarget {
    App,      // the application object (New, Open, About, printer set-up)
    Frame,    // the main frame (Save, Exit, bars, printing, panes)
    View,     // the form view's handler
    FocusEdit // no handler of ours: the focused field's own copy, cut or undo
};

struct CommandInfo {
    int id;
    const char* menuText; // "&Neu\tStrg+N": access key and the key shown at the right; nullptr: no menu entry
    const char* iconName; // toolbar image in the resources, nullptr: no button
    CmdTarget target;
    void (CMarkReckonView::*viewHandler)() = nullptr;
};

// Every command of the program's menu, toolbar and accelerators.
const std::vector<CommandInfo>& CommandTable();
const CommandInfo* FindCommand(int id);

// The accelerator table in its order: key and command.
struct Accelerator {
    QKeySequence key;
    int id;
};
const std::vector<Accelerator>& AcceleratorTable();
// The keys of one command, in table order.
QList<QKeySequence> KeysOf(int id);

// Toolbar buttons left to right; 0 is a separator.
const std::vector<int>& ToolbarLayout();

// Menu layout: a popup title, then its entries (command ids, 0 for a separator).
struct MenuSpec {
    const char* title;
    std::vector<int> items;
};
const std::vector<MenuSpec>& MenuLayout();

// Status-bar prompt and tooltip of a command's string: "prompt\ntooltip".
QString CommandPrompt(int id);
QString CommandToolTip(int id);
