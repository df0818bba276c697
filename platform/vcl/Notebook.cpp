/*
 * Keeps a vector of page controls, of which at most one is visible. SetPages rebuilds the pages,
 * SetPageIndex swaps which one is visible, and SetActivePage maps a name to its index.
 */
#include "platform/vcl/Notebook.h"

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 150, 150);
}

void TNotebook::SetPages(const std::vector<std::string>& names) {
    for (TPage* page : pages_) {
        // The old pages are freed before rebuilding, so any pointer obtained from Page() goes
        // stale.
        page->Free();
    }
    pages_.clear();
    for (const std::string& name : names) {
        auto* page = new TPage(this);
        page->Name = name;
        page->SetParent(this);
        page->SetAlign(alClient);
        page->SetVisible(false);
        pages_.push_back(page);
    }
    // The index is reset to -1 so that SetPageIndex(0) is not ignored as unchanged and never hides
    // a freed page. With no names, PageCount is 0 and the index stays at -1.
    pageIndex_ = -1;
    SetPageIndex(0);
}

void TNotebook::SetPageIndex(int value) {
    // An out-of-range index or the current index changes nothing.
    if (value < 0 || value >= PageCount() || value == pageIndex_) {
        return;
    }
    if (pageIndex_ >= 0) {
        pages_[static_cast<std::size_t>(pageIndex_)]->SetVisible(false);
    }
    pageIndex_ = value;
    pages_[static_cast<std::size_t>(value)]->SetVisible(true);
    Invalidate();
}

std::string TNotebook::ActivePage() const {
    return pageIndex_ >= 0 ? pages_[static_cast<std::size_t>(pageIndex_)]->Name : std::string();
}

void TNotebook::SetActivePage(const std::string& name) {
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[static_cast<std::size_t>(i)]->Name == name) {
            SetPageIndex(i);
            return;
        }
    }
}
