#pragma once
// The vocabulary book's table, shared by the word pane that fills it and the word-management
// view that imports into it: the layout the program gives the table when it first writes into a
// book without it, and the insert of one stored word.

constexpr const char *kVocabBookCreateSql =
    "create table if not exists tablename(  stroriginalword varchar(100) primary key );";
constexpr const char *kVocabBookInsertSql = "insert into tablename values(  ?);";
