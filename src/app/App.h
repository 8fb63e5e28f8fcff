#pragma once
// What ulk-tool contains, in one place: the cradle list, the windows and
// every extension of the detector window. A piece left out of the build is a
// link error here, never a program that silently lacks it.
//
// Built once in main() before the main window and destroyed after it: the
// cradle list outlives every window bound to its entries.
#include <memory>

class QWidget;
class TCradleList;

namespace ulk
{

class TApp
{
public:
    TApp();
    ~TApp();
    TApp(const TApp &) = delete;
    TApp &operator=(const TApp &) = delete;

    // The attached cradles; the discovery window displays them.
    TCradleList &Cradles() { return *FCradles; }

private:
    std::unique_ptr<TCradleList> FCradles;
};

} // namespace ulk
