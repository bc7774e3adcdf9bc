-- The dealer's tables that Airsteward uses, for a new dealer server or a test server.
-- Standard SQL (SQL Server and PostgreSQL). Statements end with a semicolon at the end of a line.

CREATE TABLE DLRMessage (
    CompanyID VARCHAR(50),
    DealerID VARCHAR(50),
    Type VARCHAR(10),
    Header VARCHAR(255),
    Omsg VARCHAR(4000),
    Odate VARCHAR(50),
    RMsg VARCHAR(4000),
    Rdate VARCHAR(50)
);

CREATE TABLE USRMessage (
    CompanyID VARCHAR(50),
    header VARCHAR(255),
    OMsg VARCHAR(4000),
    Odate VARCHAR(50),
    RMsg VARCHAR(4000),
    RDate VARCHAR(50)
);

CREATE TABLE Company (
    companyid VARCHAR(50),
    companyname VARCHAR(255),
    address1 VARCHAR(255),
    address2 VARCHAR(255),
    city VARCHAR(255),
    state VARCHAR(255),
    zip VARCHAR(50),
    phone VARCHAR(100),
    contact VARCHAR(255),
    email VARCHAR(255),
    recieved VARCHAR(10)
);

CREATE TABLE Accessory (
    DealerID INTEGER,
    name VARCHAR(255),
    description VARCHAR(1000),
    price VARCHAR(50),
    type VARCHAR(50)
);
