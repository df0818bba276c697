// A stack of named pages of which one shows at a time.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>
#include <vector>

class TPage : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    const char* ClassName() const override { return "TPage"; }
};

class TNotebook : public TCustomControl {
public:
    explicit TNotebook(TComponent* AOwner);
    const char* ClassName() const override { return "TNotebook"; }

    // Makes one page per name, in order, each filling the notebook; page 0 shows.
    void SetPages(const std::vector<std::string>& names);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TPage* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    // Test seam: the page on show, by number and by name (the system only sets it).
    int PageIndex() const { return pageIndex_; }
    std::string ActivePage() const;
    void SetPageIndex(int value);
    // Setting an unknown name changes nothing.
    void SetActivePage(const std::string& name);

private:
    std::vector<TPage*> pages_;
    int pageIndex_ = -1;
};
