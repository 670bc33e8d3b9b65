#pragma once

class TfAbout;
class TfComment;
class TfDialog;
class TfEditCnt;
class TfEditTime;
class TfSelectApplication;

// The six dialogs, created once at start and alive until the end.
struct Forms
{
    TfAbout* fAbout = nullptr;
    TfSelectApplication* fSelectApplication = nullptr;
    TfEditCnt* fEditCnt = nullptr;
    TfEditTime* fEditTime = nullptr;
    TfComment* fComment = nullptr;
    TfDialog* fDialog = nullptr;
};
